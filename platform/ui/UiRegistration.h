// Registration of the UI component types (Canvas, Image, Text, Button, ...) that templates may
// name. Called once at start-up, and again after a test reset. Main thread only.
#pragma once

namespace ll {
void RegisterUiComponents();
}  // namespace ll
