#pragma once
// Image: a sprite-less UI element, a flat shape in one colour, optionally filled only in part
// (health bars, progress rings). Its rectangle is the node's RectTransform.

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"

#include <span>

namespace volley {

enum class ImageShape { IS_Rect, IS_RoundedRect, IS_Circle };
inline std::span<const EnumName> DescribeEnum(ImageShape) {
    static constexpr EnumName names[] = {{"Rect", 0}, {"RoundedRect", 1}, {"Circle", 2}};
    return names;
}

/// How a fill amount below 1 cuts the shape.
enum class ImageFillMethod {
    IFM_None,       // always drawn whole
    IFM_Horizontal, // from the left edge
    IFM_Vertical,   // from the bottom edge
    IFM_Radial      // clockwise from twelve o'clock
};
inline std::span<const EnumName> DescribeEnum(ImageFillMethod) {
    static constexpr EnumName names[] = {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};
    return names;
}

class Image : public Graphic {
public:
    Image() : Graphic(true) {}
    void Describe(FieldVisitor& visitor) override;

    ImageShape Shape() const { return shape; }
    void SetShape(ImageShape value) { shape = value; }
    /// Corner radius of IS_RoundedRect, in canvas units.
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float value) { cornerRadius = value; }
    ImageFillMethod FillMethod() const { return fillMethod; }
    void SetFillMethod(ImageFillMethod value) { fillMethod = value; }

    /// Share of the shape drawn, 0..1. Values outside are clamped; NaN (a ratio over a zero
    /// maximum) reads as 0 rather than reaching the renderer.
    float FillAmount() const { return Sanitized(fillAmount); }
    void SetFillAmount(float value) { fillAmount = Sanitized(value); }

private:
    static float Sanitized(float value);

    ImageShape shape = ImageShape::IS_Rect;
    float cornerRadius = 16.0f;
    ImageFillMethod fillMethod = ImageFillMethod::IFM_None;
    float fillAmount = 1.0f;
};

} // namespace volley
