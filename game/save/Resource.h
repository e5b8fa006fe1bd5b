#pragma once
// Resource: a bounded integer amount (coins, gems, ...) kept in its own save file. Every
// assignment through Amount saves at once; the asset loads its save each time it is enabled.
// Payload: `amount`, int32 little-endian, 4 bytes (a 96-byte save file).
//
//   {"type": "Resource", "minimum": 0, "maximum": 1000, "amount": 0}

#include "game/save/Saveable.h"

#include <climits>
#include <cstdint>

class Resource : public Talvik::SaveSystem::Saveable {
public:
    void Describe(FieldVisitor& visitor) override;

    int Maximum() const { return maximum; }
    /// Neither re-clamps the amount nor saves.
    void SetMaximum(int value) { maximum = value; }
    int Minimum() const { return minimum; }
    int Amount() const { return amount; }
    /// Clamps to [minimum, maximum], stores, raises OnValueChanged, then saves (errors of the
    /// save escape, after the value is stored and announced).
    void SetAmount(int value);

    /// Each changes the amount through SetAmount, and does nothing (no raise, no save) when
    /// its condition fails. Sums are formed without overflow, then clamped.
    void Increase(int increaseAmount); // when amount < maximum; the increase is clamped first
    void Decrease(int count);          // when minimum < amount
    void MaximumIncrease();            // when amount < maximum: amount = maximum
    void ResetValue();                 // always: amount = minimum

    /// What an edit of `amount` in a tool does: assigns it through SetAmount.
    void OnValidate();

    /// The new amount, after every assignment and every load. Add and Remove handlers on it.
    Signal<int> OnValueChanged;

protected:
    void OnEnable() override;

private:
    void Assign(int64_t value);
    void WriteData(volley::BinaryWriter& bw);
    void ReadData(volley::BinaryReader& reader);

    int maximum = INT_MAX;
    int minimum = 0;
    int amount = 0;
};
