#pragma once
// Signal<Args...>: a multicast notification.
//
// Handlers run synchronously in the order they were added. A handler's identity is
// (receiver, operation): Add(this, &C::M) twice adds it twice, Remove(this, &C::M) takes out
// the most recently added equal one, and removing one that is absent changes nothing.
// A raise always works on the list as it was when the raise began: a handler removed during a
// raise is still called in that raise. Adding or removing while a raise runs copies the list;
// otherwise it is changed in place, and a handler on a member function is stored without a
// callable object, so neither allocates once the list has its room.
//
// A handler that fails (it throws, or its receiver object was destroyed) never keeps the
// handlers after it from being called. Raise reports each failure on the log's error channel
// and its caller never sees one, for raisers that must finish their own work whatever a
// listener does (a resource saves after announcing its change). RaiseAndRethrow passes the
// first failure on to its caller once every handler has run, so the raising callback ends
// there and the engine logs it once; later failures of the same raise are logged on the spot.

#include "engine/core/TypeName.h"
#include "engine/io/Log.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace volley {

/// Identifies a handler added without a receiver, for its later removal.
struct SignalToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    /// Appends `method` called on `receiver`. A receiver derived from Object is held by Ref.
    template <class C, class... MArgs>
    void Add(C* receiver, void (C::*method)(MArgs...)) {
        Handler handler = MakeKey(receiver, method);
        if constexpr (std::is_base_of_v<Object, C>) {
            handler.receiver.Set(receiver);
            handler.bObjectReceiver = true;
            handler.receiverType = &typeid(C);
        }
        handler.invoke = &CallMember<C, void (C::*)(MArgs...)>;
        Append(std::move(handler));
    }

    /// Removes the most recently added handler equal to (receiver, method), if any.
    template <class C, class... MArgs>
    void Remove(C* receiver, void (C::*method)(MArgs...)) {
        RemoveKey(MakeKey(receiver, method));
    }

    /// Appends a free callback; keep the token to remove it.
    SignalToken Add(Callback callback) {
        Handler handler;
        handler.token = NextToken();
        handler.call = std::move(callback);
        SignalToken token{handler.token};
        Append(std::move(handler));
        return token;
    }
    void Remove(SignalToken token) {
        Handler key;
        key.token = token.id;
        RemoveKey(key);
    }

    /// Calls every handler of the list as it stands now; failures are logged, never thrown.
    void Raise(const Args&... args) const { CallAll(false, args...); }

    /// Calls every handler like Raise, then rethrows the first failure, if any, to the caller.
    void RaiseAndRethrow(const Args&... args) const {
        if (std::exception_ptr first = CallAll(true, args...)) std::rethrow_exception(first);
    }

    size_t Count() const { return handlers ? handlers->size() : 0; }
    void Clear() { handlers.reset(); }

private:
    struct Handler {
        const void* receiverAddress = nullptr;
        const std::type_info* receiverType = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> operation{};
        uint64_t token = 0;
        RefBase receiver;
        bool bObjectReceiver = false;
        // Either a member function (receiverAddress and operation) through `invoke`, or `call`.
        void (*invoke)(const Handler&, const Args&...) = nullptr;
        Callback call;

        bool SameAs(const Handler& other) const {
            return receiverAddress == other.receiverAddress && token == other.token &&
                   operation == other.operation &&
                   (receiverType == other.receiverType ||
                    (receiverType && other.receiverType && *receiverType == *other.receiverType));
        }
    };

    template <class C, class M>
    static void CallMember(const Handler& handler, const Args&... args) {
        M method;
        std::memcpy(&method, handler.operation.data(), sizeof(M));
        // The receiver was stored from a C*; only its constness was set aside.
        C* receiver = static_cast<C*>(const_cast<void*>(handler.receiverAddress));
        (receiver->*method)(args...);
    }

    template <class C, class M>
    static Handler MakeKey(C* receiver, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer larger than expected");
        Handler key;
        key.receiverAddress = receiver;
        key.receiverType = &typeid(C);
        std::memcpy(key.operation.data(), &method, sizeof(M));
        return key;
    }

    /// Calls each handler, logging its failure, except the first one when `bKeepFirst`: that
    /// one is returned instead.
    std::exception_ptr CallAll(bool bKeepFirst, const Args&... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers;
        if (!snapshot || snapshot->empty()) return nullptr;
        std::exception_ptr first;
        for (const Handler& handler : *snapshot) {
            try {
                if (handler.bObjectReceiver && !handler.receiver)
                    throw MissingReferenceError(DemangledName(*handler.receiverType));
                if (handler.invoke) handler.invoke(handler, args...);
                else handler.call(args...);
            } catch (...) {
                if (bKeepFirst && !first) first = std::current_exception();
                else LogCurrentException();
            }
        }
        return first;
    }

    static uint64_t NextToken() {
        static uint64_t next = 0;
        return ++next;
    }

    /// The list to change: this one when no raise holds it, else a copy that replaces it.
    std::vector<Handler>& Writable() {
        if (!handlers) handlers = std::make_shared<std::vector<Handler>>();
        else if (handlers.use_count() > 1) handlers = std::make_shared<std::vector<Handler>>(*handlers);
        return *handlers;
    }

    void Append(Handler handler) { Writable().push_back(std::move(handler)); }

    void RemoveKey(const Handler& key) {
        if (!handlers) return;
        for (size_t i = handlers->size(); i-- > 0;) {
            if ((*handlers)[i].SameAs(key)) {
                std::vector<Handler>& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Shared with the raises running now, which keep their own reference to it.
    std::shared_ptr<std::vector<Handler>> handlers;
};

} // namespace volley
