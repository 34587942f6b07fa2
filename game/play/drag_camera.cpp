/*
 * Passes pointer drags on to the current cameraControllNetwork: the start of a drag raises its
 * dragging flag and each further movement calls Dragging, while without an instance both handlers
 * do nothing.
 */
#include "game/play/drag_camera.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "game/play/camera_controll_network.hpp"

namespace ef {

void DragCamera::OnBeginDrag(const PointerEventData&) {
  if (!cameraControllNetwork::instance) return;
  cameraControllNetwork::dragging = true;
  LogDebug("Começando arrastar!");
}

void DragCamera::OnDrag(const PointerEventData&) {
  if (!cameraControllNetwork::instance) return;
  cameraControllNetwork::instance->Dragging();
  LogDebug("Arrastando camera!");
}

EF_COMPONENT(DragCamera) {}

}  // namespace ef
