/*
 * Copies the camera's rotation onto the object each frame, read afresh through WorldLink.
 */
#include "windows/GoldUI.h"

#include "platform/scene/GameObject.h"
#include "windows/WorldLink.h"

void GoldUI::Update() { GetTransform().SetEulerAngles(WorldLink::cameraEuler()); }
