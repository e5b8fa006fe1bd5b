#pragma once
// GenericTweenUI: animates the UI element it is attached to, set up in the data file alone.
// On the element's first frame it builds one sequence of up to three animations that run side
// by side, each `_animationTime` long with `_animationEase`: the anchored position from
// `_startPos` to `_endPos`, the local scale from `_startScale` to `_endScale`, and the rotation
// (Euler degrees, the shortest way) from `_endRot` to `_startRot`. Mind the rotation: the
// field names are swapped against the other two, and data files rely on that.
//
//   {"type": "GenericTweenUI", "_posChange": false, "_scaleChange": true,
//    "_endScale": [1.1, 1.1, 1], "_canLoop": true, "_animationEase": "InOutSine"}
//
// The start values are shown at once. With `_canLoop` the sequence repeats `_loopCount`
// times (-1: without end) as `_loopType` says; otherwise it plays once and stays at the end.
// `_isIndependentFromTimeScale` runs it on real time, so it moves while the game is paused.
// Destroying the component or its element stops the animation where it is.

#include "game/core/EngineTypes.h"

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

class GenericTweenUI : public Component {
public:
    void Describe(FieldVisitor& v) override;

    /// The element's rectangle, taken when the component is created.
    const Ref<volley::RectTransform>& ElementRect() const { return _rectTransform; }
    /// The animation; dead once it has played out or been stopped.
    const volley::Sequence& Animation() const { return _sequence; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Ref<volley::RectTransform> _rectTransform;
    volley::Sequence _sequence;

public:
    bool _isIndependentFromTimeScale = false;
    float _animationTime = 1.0f; // seconds of each animation, and of one loop
    volley::Ease _animationEase = volley::Ease::E_Linear;
    bool _canLoop = false;
    int _loopCount = -1;
    volley::LoopType _loopType = volley::LoopType::LT_Yoyo;
    bool _posChange = true;
    Vec2 _startPos;
    Vec2 _endPos;
    bool _scaleChange = false;
    Vec3 _startScale = Vec3::One();
    Vec3 _endScale = Vec3::One();
    bool _rotChange = false;
    Vec3 _startRot; // where the rotation ends
    Vec3 _endRot;   // where the rotation starts
};
