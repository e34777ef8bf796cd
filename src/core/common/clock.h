#pragma once
#include <chrono>
#include <cstdint>
#include <random>

namespace lumora {

// Local wall-clock time broken into fields; all stored dates are local time.
struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

// A clock that stands still until a test moves it.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalTime t) : t_(t) {}
  LocalTime now() const override { return t_; }
  void set(LocalTime t) { t_ = t; }
  void advanceSeconds(int64_t seconds);

 private:
  LocalTime t_;
};

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from lo to hi, both included.
  virtual int uniform(int lo, int hi) = 0;
};

class SystemRandom final : public Random {
 public:
  SystemRandom() : gen_(std::random_device{}()) {}
  int uniform(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

 private:
  std::mt19937 gen_;
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint32_t seed) : gen_(seed) {}
  int uniform(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

 private:
  std::mt19937 gen_;
};

}  // namespace lumora
