#pragma once

namespace lumora::counters {

// The right pane of one counter: whether it is open and which of its pages it shows.
struct CounterPane {
  bool right_open = false;
  int right_page = 0;
};

// restaurant.*, klinik.*, rental.*: kept for the life of the application, read at each build of a
// counter. The restaurant's pane stays as it was left; the other two close whenever they open.
struct CounterState {
  CounterPane restaurant;
  CounterPane klinik;
  CounterPane rental;
};

}  // namespace lumora::counters
