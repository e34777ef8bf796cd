#pragma once
// The picture files of the picture fields and the camera screen: which names are pictures, the size
// limit of a picked file, new files that never take an existing name, and the acceptance of a picture
// for the form (its Base64 for the save, its view for the preview).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {
class Context;
class Random;
}  // namespace lumora

namespace lumora::forms {

inline constexpr std::uintmax_t kMaxPictureBytes = 5 * 1024 * 1024;  // a larger picked file is refused

// ".jpg", ".jpeg" or ".png", written in lower case (an upper-case extension is no picture name).
bool isPictureName(const std::filesystem::path& file);
// The line shown for a picked file over a limit: "Size File 12.0 Mb. File Terlalu Besar Batas File 5.0 Mb"
// (the size and the limit in MiB cut to a whole number).
std::string pictureTooLargeText(std::uintmax_t bytes, std::uintmax_t limit = kMaxPictureBytes);

// A new empty file dir/<stem><n><extension>, n drawn from 1 to 99999; a drawn name that is taken is
// drawn again, so no earlier file is ever overwritten. Creates dir. Throws std::runtime_error when
// no name is free or the file cannot be made.
std::filesystem::path newPictureFile(const std::filesystem::path& dir, Random& random, std::string_view stem,
                                     std::string_view extension);
// The copies of cropped pictures: documents folder/Gambar_LUMORA_<n>.jpg.
std::filesystem::path newPictureCopy(Context& ctx);
// Where camera shots and their cropped versions are written: working files, kept in the cache
// folder of the home that holds the documents folder.
std::filesystem::path cameraFolder(const Context& ctx);

// setSimpanGambar: accepts a picture file for the form. A picture name is read whole into
// gambar_upload (Base64); when that is not empty the file becomes path_gambar and the one view of
// the preview, and the answer is yes; an empty file toasts "Silahkan Anda Take Foto" and answers no.
// Any other name changes nothing and answers no. Throws std::runtime_error when the file cannot be read.
bool setSimpanGambar(Context& ctx, const std::filesystem::path& file);

}  // namespace lumora::forms
