/*
 * Keeps an integer within bounds, announcing and saving each change. The changing methods test
 * their condition, then end in Assign, which clamps, raises and saves. Loading bypasses Assign.
 */
#include "game/save/Resource.h"

void Resource::Describe(FieldVisitor& v) {
    v.Field("maximum", maximum);
    v.Field("minimum", minimum);
    v.Field("amount", amount);
}

void Resource::OnEnable() {
    Initialize(Name());
    Load([this](volley::BinaryReader& reader) { ReadData(reader); });
}

void Resource::OnValidate() {
    SetAmount(amount);
}

void Resource::Assign(int64_t value) {
    // minimum first, as the setter always did: with crossed bounds the minimum wins.
    if (value < minimum) value = minimum;
    else if (value > maximum) value = maximum;
    amount = static_cast<int>(value);
    OnValueChanged.Raise(amount);
    Save([this](volley::BinaryWriter& writer) { WriteData(writer); });
}

void Resource::SetAmount(int value) {
    Assign(value);
}

void Resource::Increase(int increaseAmount) {
    if (amount >= maximum) return;
    int64_t increase = increaseAmount;
    // With minimum 10, maximum 100 and amount 50, Increase(5) adds 10 and gives 60. With minimum
    // 0, a negative increase becomes 0.
    if (increase < minimum) increase = minimum;
    else if (increase > maximum) increase = maximum;
    Assign(int64_t(amount) + increase);
}

void Resource::Decrease(int count) {
    if (minimum >= amount) return;
    // In 64 bits, so even a count of INT_MIN cannot overflow. A negative count raises the amount,
    // up to the maximum.
    Assign(int64_t(amount) - count);
}

void Resource::MaximumIncrease() {
    if (amount >= maximum) return;
    Assign(maximum);
}

void Resource::ResetValue() {
    Assign(minimum);
}

void Resource::WriteData(volley::BinaryWriter& bw) {
    bw.WriteInt32(amount);
}

void Resource::ReadData(volley::BinaryReader& reader) {
    // Not clamped: a save from before the bounds were narrowed keeps its value.
    amount = reader.ReadInt32();
    OnValueChanged.Raise(amount);
}
