// PurchaseWrite: a purchase's store writes (the payment and what it buys) made as one write,
// so that a process killed between the two keeps both or neither. Main thread only.
#pragma once
#include <functional>

namespace PurchaseWrite {

// Runs `body`; every preference write it makes reaches the store together when it returns.
void InOneWrite(const std::function<void()>& body);

}  // namespace PurchaseWrite
