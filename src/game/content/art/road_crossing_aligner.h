// Turns a piece that spans the road it stands on — the finish gate of the end point — so that it
// stands across the road whichever way the road runs: in its first frame it looks up its cell on
// the scene's map and turns a quarter when the road there runs along x.
#pragma once

#include "engine/core/behaviour.h"

namespace mr {

class RoadCrossingAligner : public Behaviour {
 public:
  void Start() override;
  /// Whether the last Start turned the piece.
  bool Turned() const { return turned; }

 private:
  bool turned = false;
};

}  // namespace mr
