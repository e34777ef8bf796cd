#pragma once

namespace lumora {
class Context;
}

// Loaders of the logged-in state (akun.*) and the start-up token check.
namespace lumora::account {

void setToken(Context& ctx);
// Whether start-up may go on.
bool deteksiToken(Context& ctx);
void setUsers(Context& ctx);
void setToko(Context& ctx);
void setAgen(Context& ctx);
void setGetNota(Context& ctx);
// "Sync Tampilan Aplikasi": the layout and the account rows downloaded again.
void setgetDashboardupdate(Context& ctx);

}  // namespace lumora::account
