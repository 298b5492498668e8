/*
 * Moves its own object, and the camera on it, along a list of markers. LateUpdate does nothing
 * until StartSwitcher has put the camera at marker 0. In automatic mode AutomaticTour then walks
 * the list through TourMove; in manual mode LateUpdate turns pointer presses into SwitchCamPos,
 * which jumps or starts Transition. While a timed move runs, inCamPosChanging keeps LateUpdate
 * from tracking the current marker, so the two do not both place the camera. A pause holds the
 * moves without ending their routines.
 */
#include "game/level_play/camera_position_switcher.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace mr {

void CameraPositionSwitcher::ClearCameraPositions() { camPositions.clear(); }

void CameraPositionSwitcher::AddCameraPosition(CameraPosition* camPos) {
  if (!camPos) return;
  // The index is the marker's place in the list; null markers are turned away before this, so the
  // numbers have no gaps.
  camPos->camIndex = static_cast<int>(camPositions.size());
  camPositions.emplace_back(camPos);
}

void CameraPositionSwitcher::AddCameraPositions(const std::vector<CameraPosition*>& camPosArr) {
  for (CameraPosition* camPos : camPosArr)
    AddCameraPosition(camPos);
}

// Throws both for an index outside the list and for a marker that is gone, so callers can use the
// reference at once. GetCurrCameraPosition answers null in the same cases.
CameraPosition& CameraPositionSwitcher::Marker(int index) const {
  if (index < 0 || index >= static_cast<int>(camPositions.size()) || !camPositions[static_cast<size_t>(index)]) {
    throw Error("invalid camera position index " + std::to_string(index) + " of " +
                std::to_string(camPositions.size()) + ".");
  }
  return *camPositions[static_cast<size_t>(index)];
}

CameraPosition* CameraPositionSwitcher::GetCurrCameraPosition() const {
  if (camIndex < 0 || camIndex >= static_cast<int>(camPositions.size())) return nullptr;
  return camPositions[static_cast<size_t>(camIndex)].Get();
}

Camera* CameraPositionSwitcher::SwitcherCamera() const { return switcherCamera.Get(); }

void CameraPositionSwitcher::SetNearClip(const CameraPosition& marker) {
  if (Camera* camera = SwitcherCamera()) camera->SetNearClipPlane(marker.nearClipPlane);
}

void CameraPositionSwitcher::PutAtOwn(const CameraPosition& marker) {
  GetTransform().SetPosition(marker.GetTransform().Position());
  GetTransform().SetRotation(marker.GetTransform().Rotation());
}

void CameraPositionSwitcher::PutAt(const CameraPosition& marker) {
  // An offset marker without a live target leaves the camera where it is, as position() would
  // throw.
  if (!marker.HasPosition()) return;
  GetTransform().SetPosition(marker.position());
  GetTransform().SetRotation(marker.rotation());
}

void CameraPositionSwitcher::StartSwitcher() {
  if (camPositions.empty()) throw Error("the camera position switcher '" + Name() + "' has no camera positions.");
  switcherCamera = GetGameObject()->GetComponent<Camera>();
  // Running routines are stopped first, so a second start does not leave two of them moving one
  // camera.
  StopRoutine(switcher);
  StopRoutine(transition);
  inCamPosChanging = false;
  camIndex = 0;
  PutAtOwn(Marker(0));
  SetNearClip(Marker(0));
  started = true;
  if (switchType == SwitchType::Automatic) switcher = StartRoutine(AutomaticTour());
}

void CameraPositionSwitcher::ResetSwicher() {
  if (switchType == SwitchType::Automatic) StopRoutine(switcher);
  StopRoutine(transition);
  inCamPosChanging = false;
  camIndex = 0;
  // Unlike StartSwitcher, a reset accepts an empty list; the camera then stays where it is.
  if (!camPositions.empty()) PutAtOwn(Marker(0));
  isPaused = false;
}

void CameraPositionSwitcher::Pause() {
  if (isPaused) throw Error("already paused.");
  isPaused = true;
  pausedTime = Time::GameTime();
  CameraPosition* current = GetCurrCameraPosition();
  // During a move the blend places the camera, so snapping to the current marker would make it
  // leap.
  if (inCamPosChanging || !current || !current->HasPosition()) return;
  if (current->keepTrackPosition) GetTransform().SetPosition(current->position());
  if (current->keepTrackRotation && !current->offsetMode) GetTransform().SetRotation(current->rotation());
}

void CameraPositionSwitcher::Resume() {
  if (!isPaused) throw Error("cannot resume.");
  isPaused = false;
  // Shifting the start by the length of the pause keeps the progress of the move: a start at 10,
  // paused at 12 and resumed at 15, becomes 13, and 2 s have still passed.
  startTime += Time::GameTime() - pausedTime;
}

void CameraPositionSwitcher::SwitchToCamIndex(int newIndex) {
  Marker(newIndex);  // checks the index before anything changes
  StopRoutine(switcher);
  SwitchCamPos(camIndex, newIndex, true);
}

void CameraPositionSwitcher::SwitchCamPos(int from, int to, bool raiseSwitched) {
  const CameraPosition& p = Marker(from);
  CameraPosition& n = Marker(to);
  if (p.switchMethodToNext == CameraSwitchMethod::Jump || p.switchDuration == 0) {
    StopRoutine(transition);
    inCamPosChanging = false;
    camIndex = to;
    SetNearClip(n);
    // The jump sets no position itself; Track brings that over in LateUpdate. Track leaves the
    // rotation alone in offset mode, so it is set here once.
    if (n.offsetMode) GetTransform().SetRotation(n.initialQuaternion);
    if (raiseSwitched) CamPositionSwitched.Invoke(to);
    return;
  }
  StopRoutine(transition);
  transition = StartRoutine(Transition(from, to, raiseSwitched));
}

void CameraPositionSwitcher::Blend(CameraSwitchMethod method, const Vec3& fromPosition, const Quat& fromRotation,
                                   const CameraPosition& to, float t) {
  if (!to.HasPosition()) return;
  Vec3 toPosition = to.position();
  Quat toRotation = to.rotation();
  if (method == CameraSwitchMethod::Slerp) {
    GetTransform().SetPosition(Vec3::Slerp(fromPosition, toPosition, t));
    GetTransform().SetRotation(Quat::Slerp(fromRotation, toRotation, t));
  } else {
    GetTransform().SetPosition(Vec3::Lerp(fromPosition, toPosition, t));
    GetTransform().SetRotation(Quat::Lerp(fromRotation, toRotation, t));
  }
}

Routine CameraPositionSwitcher::Transition(int from, int to, bool raiseSwitched) {
  inCamPosChanging = true;
  SetNearClip(Marker(to));
  startTime = Time::GameTime();
  co_await NextFrame{};
  while (true) {
    // Paused frames are skipped whole; Resume shifts startTime, so t goes on from where it was.
    if (isPaused) {
      co_await NextFrame{};
      continue;
    }
    // Both ends are read anew every frame, so moving markers are followed.
    const CameraPosition& p = Marker(from);
    const CameraPosition& n = Marker(to);
    float t = p.switchDuration > 0 ? Clamp01((Time::GameTime() - startTime) / p.switchDuration) : 1;
    if (p.HasPosition()) Blend(p.switchMethodToNext, p.position(), p.rotation(), n, t);
    if (t >= 1) {
      PutAt(n);
      // The move is closed before the event is raised, so a listener that calls SwitchToCamIndex
      // starts from the new marker.
      inCamPosChanging = false;
      camIndex = to;
      // A listener may start the next move: this routine is over and must not be stopped.
      transition = RoutineHandle{};
      if (raiseSwitched) CamPositionSwitched.Invoke(to);
      co_return;
    }
    co_await NextFrame{};
  }
}

Routine CameraPositionSwitcher::TourMove(int from, int to) {
  const CameraPosition& b = Marker(from);
  // A jump sets only the clip plane here; AutomaticTour places the camera with PutAt once this
  // routine is done.
  if (b.switchMethodToNext == CameraSwitchMethod::Jump || b.switchDuration == 0) {
    SetNearClip(Marker(to));
    co_return;
  }
  inCamPosChanging = true;
  startTime = Time::GameTime();
  SetNearClip(Marker(to));
  while (true) {
    co_await NextFrame{};
    if (isPaused) continue;
    // The tour starts each move from the previous marker's own object, offset mode or not.
    const CameraPosition& p = Marker(from);
    float t = Clamp01((Time::GameTime() - startTime) / p.switchDuration);
    Blend(p.switchMethodToNext, p.GetTransform().Position(), p.GetTransform().Rotation(), Marker(to), t);
    if (t >= 1) break;
  }
  inCamPosChanging = false;
}

Routine CameraPositionSwitcher::AutomaticTour() {
  while (!camPositions.empty()) {
    long roundStart = Time::FrameCount();
    for (int i = 0; i < static_cast<int>(camPositions.size()); ++i) {
      if (i > 0) co_await TourMove(i - 1, i);
      camIndex = i;
      PutAt(Marker(i));
      while (isPaused)
        co_await NextFrame{};
      // The holding time is summed frame by frame, not measured from a start time, so pauses drop
      // out without any shift.
      float held = 0;
      while (held < Marker(i).stayingTime) {
        co_await NextFrame{};
        if (!isPaused) held += Time::DeltaTime();
      }
      while (isPaused)
        co_await NextFrame{};
      if (Marker(i).stopAutomaticMode) {
        switcher = RoutineHandle{};  // ended: a listener that switches must not stop it
        AutomaticModeStopped.Invoke(camIndex);
        co_return;
      }
    }
    // Without circulation the tour ends after the last marker, and this way out does not raise
    // AutomaticModeStopped.
    if (circulation == Circulation::Off) co_return;
    co_await TourMove(static_cast<int>(camPositions.size()) - 1, 0);
    // Markers that hold for no time and jump would go round for ever within one frame.
    if (Time::FrameCount() == roundStart) co_await NextFrame{};
  }
}

void CameraPositionSwitcher::LateUpdate() {
  if (!started || isPaused || camPositions.empty()) return;
  if (switchType == SwitchType::Manual && Input::GetPointerDown()) {
    int last = static_cast<int>(camPositions.size()) - 1;
    // From the last marker a press goes back to marker 0 only with circulation on: with 3 markers
    // the steps are 0, 1, 2, 0.
    if (camIndex < last) {
      SwitchCamPos(camIndex, camIndex + 1, false);
    } else if (circulation == Circulation::On) {
      SwitchCamPos(camIndex, 0, false);
    }
  }
  // Comes after the press, so a jump made above is followed by tracking of the new marker in this
  // same frame.
  if (!inCamPosChanging) Track();
}

void CameraPositionSwitcher::Track() {
  CameraPosition* current = GetCurrCameraPosition();
  if (!current || !current->HasPosition()) return;
  if (current->keepTrackPosition) GetTransform().SetPosition(current->position());
  if (current->keepTrackRotation && !current->offsetMode) GetTransform().SetRotation(current->rotation());
}

}  // namespace mr
