#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

struct evp_md_ctx_st;

namespace volley {

/// Incremental SHA-256. Update any number of times, then Finish once. Failures throw
/// OpenSslError.
class Sha256 {
public:
    static constexpr size_t DIGEST_SIZE = 32;
    using Digest = std::array<uint8_t, DIGEST_SIZE>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::span<const uint8_t> bytes);
    Digest Finish();

    /// One-shot digest of `bytes`.
    static Digest Of(std::span<const uint8_t> bytes);

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context;
    bool bFinished = false;
};

} // namespace volley
