#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Recomputes at once the sizes of the content-size fitters and the positions set by the
    // layout groups in `root` and below it (children first, so a row fits its fitted labels).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Rebuilds every subtree below `root` that holds a fitter or a layout group (the canvas
    // update does this each frame).
    static void RebuildControlledLayouts(RectTransform& root);
};

}  // namespace engine
