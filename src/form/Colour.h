#pragma once

#include <cstdint>

namespace velmo::form {

// Colours the desktop defines; their look is the desktop's business.
enum class SystemColour : std::uint8_t {
    WindowText,    // normally black
    MenuText,      // normally black
    ActiveBorder,  // the frame colour of an active window
    ButtonFace,
};

// A 24-bit RGB value or a reference to a system colour. Equality is exact,
// and a system colour never equals an RGB value, whatever it looks like.
class Colour {
  public:
    static constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return Colour(false, static_cast<std::uint32_t>(red) << 16 |
                                 static_cast<std::uint32_t>(green) << 8 | blue);
    }
    static constexpr Colour system(SystemColour which) {
        return Colour(true, static_cast<std::uint32_t>(which));
    }

    constexpr bool isSystem() const { return system_; }
    constexpr SystemColour systemColour() const { return static_cast<SystemColour>(value_); }
    constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(value_ >> 16); }
    constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(value_ >> 8); }
    constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(value_); }

    friend constexpr bool operator==(Colour, Colour) = default;

  private:
    constexpr Colour(bool system, std::uint32_t value) : system_(system), value_(value) {}

    bool system_;
    std::uint32_t value_;  // 0xRRGGBB, or the SystemColour
};

inline constexpr Colour kWhite = Colour::rgb(255, 255, 255);
inline constexpr Colour kBlack = Colour::rgb(0, 0, 0);

}  // namespace velmo::form
