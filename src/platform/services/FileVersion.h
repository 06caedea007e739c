#pragma once
// A program version of four unsigned 16-bit parts, written "a.b.c.d", compared part by part.

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace services {

struct TFileVersion {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;

    // One to four whole numbers joined by "." ("2020.1" is 2020.1.0.0). Anything else — an
    // empty text, a part that is no number or above 65535, a fifth part — is refused rather
    // than read as a lower version, so a damaged description never looks like an offer.
    static std::optional<TFileVersion> Create(const QString& text);

    QString ToString() const;

    friend auto operator<=>(const TFileVersion&, const TFileVersion&) = default;
    friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

}  // namespace services
