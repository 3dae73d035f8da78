/*
 * Runs the given body synchronously; an empty one does nothing.
 */
#include "windows/PurchaseWrite.h"

namespace PurchaseWrite {

void InOneWrite(const std::function<void()>& body) {
  if (body) body();
}

}  // namespace PurchaseWrite
