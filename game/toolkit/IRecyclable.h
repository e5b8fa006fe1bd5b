#pragma once
// IRecyclable: a component that ScenePool may hand out again as if it had just been made.
// Its serialized fields are restored from the template by the pool; the component puts back
// the rest.

class IRecyclable {
public:
    virtual ~IRecyclable() = default;
    /// Before a waiting instance is handed out again (its node inactive): put every runtime
    /// field back as a fresh instance has it after OnCreate, and redo what OnCreate does to
    /// other components.
    virtual void ResetForReuse() = 0;
    /// After the instance went back to its pool (its node inactive), where a fresh one would
    /// have had OnDestroy: let go of what it made.
    virtual void OnReturnedToPool() {}
};
