#pragma once

namespace lumora::app {

class SetPOSProvider;

// The cashier screen's back step out of the cart while a counter's flag is set: the counter's park
// step, its question when the cart belongs to no order, then back to the counter.
void parkCounterCart(SetPOSProvider& screen);

}  // namespace lumora::app
