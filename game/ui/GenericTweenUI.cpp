#include "game/ui/GenericTweenUI.h"

#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

#include <sstream>

using volley::Sequence;
using volley::Tween;

void GenericTweenUI::Describe(FieldVisitor& v) {
    v.Field("_isIndependentFromTimeScale", _isIndependentFromTimeScale);
    v.Field("_animationTime", _animationTime);
    if (_animationTime < 0.0f) {
        std::ostringstream message;
        message << "a duration cannot be negative, got " << _animationTime;
        v.Refuse("_animationTime", message.str());
    }
    v.Field("_animationEase", _animationEase);
    v.Field("_canLoop", _canLoop);
    v.Field("_loopCount", _loopCount, Range{-1, 1000000});
    v.Field("_loopType", _loopType);
    v.Field("_posChange", _posChange);
    v.Field("_startPos", _startPos);
    v.Field("_endPos", _endPos);
    v.Field("_scaleChange", _scaleChange);
    v.Field("_startScale", _startScale);
    v.Field("_endScale", _endScale);
    v.Field("_rotChange", _rotChange);
    v.Field("_startRot", _startRot);
    v.Field("_endRot", _endRot);
}

void GenericTweenUI::OnCreate() {
    _rectTransform = GetComponent<volley::RectTransform>();
    _sequence = Sequence::Create();
}

void GenericTweenUI::OnFirstFrame() {
    // An empty sequence completes at its first update. When that came before this frame (the
    // component was created disabled and enabled later), a fresh one takes its place, or
    // nothing could be added and the element would never move.
    if (!_sequence.IsActive() || _sequence.Elapsed() > 0.0f) {
        _sequence.Kill();
        _sequence = Sequence::Create();
    }
    // Set only after the replacement above, as a setting made on the killed sequence would be
    // lost.
    if (_isIndependentFromTimeScale) _sequence.SetUpdate(true);
    if (_posChange) {
        // Only the position needs the rectangle; scale and rotation act on the node, so they still
        // run when this branch reports an error.
        if (_rectTransform) {
            _sequence.Join(Tween::AnchoredPosition(_rectTransform, _endPos, _animationTime)
                               .From(_startPos)
                               .SetEase(_animationEase));
        } else {
            volley::Log::Error(DisplayName() + ": _posChange needs a RectTransform on the element; its position is left alone");
        }
    }
    if (_scaleChange)
        _sequence.Join(Tween::Scale(&Node(), _endScale, _animationTime).From(_startScale).SetEase(_animationEase));
    if (_rotChange)
        _sequence.Join(Tween::Rotate(&Node(), _startRot, _animationTime, volley::RotateMode::RM_Fast)
                           .From(_endRot)
                           .SetEase(_animationEase));
    // Looping is set on the sequence rather than on each animation, so position, scale and
    // rotation repeat together.
    if (_canLoop) _sequence.SetLoops(_loopCount, _loopType);
}

void GenericTweenUI::OnDestroy() {
    _sequence.Kill(false);
}
