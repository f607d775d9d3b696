/*
 * Copies message text into a buffer inside the exception itself, through Assign for both
 * constructors and byte by byte when an exception is copied.
 */
#include "foundation/KYRException.h"

#include <cstring>

KYRException::KYRException(const std::string& message) { Assign(message.data(), message.size()); }

KYRException::KYRException(const std::string& prefix, const std::string& detail)
{
    const std::string joined = prefix + detail;
    Assign(joined.data(), joined.size());
}

KYRException::KYRException(const KYRException& other) noexcept : std::exception(other)
{
    std::memcpy(message_, other.message_, sizeof message_);
}

KYRException& KYRException::operator=(const KYRException& other) noexcept
{
    if (this != &other) std::memcpy(message_, other.message_, sizeof message_);
    return *this;
}

KYRException::~KYRException() = default;

void KYRException::Assign(const char* text, size_t length) noexcept
{
    // A 600-byte text keeps its first 512 bytes; the array's extra element holds the terminator at
    // index 512.
    const size_t n = length < kMaxMessage ? length : kMaxMessage;
    std::memcpy(message_, text, n);
    message_[n] = '\0';
}
