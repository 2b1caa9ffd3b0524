#include "window/dpi_scaling.h"

#include <cstdint>

namespace ld {
namespace {

// value * numerator / denominator, rounded to the nearest integer, halves away from zero.
int Rescaled(int value, int numerator, int denominator) {
  if (denominator <= 0 || numerator <= 0) {
    return value;
  }
  const std::int64_t product = std::int64_t{value} * numerator;
  const std::int64_t half = denominator / 2;
  const std::int64_t rounded =
      product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<int>(rounded);
}

}  // namespace

int ToDevicePixels(int pixels, int dpi) {
  return Rescaled(pixels, dpi, kDefinitionDpi);
}

int ToDefinitionPixels(int devicePixels, int dpi) {
  return Rescaled(devicePixels, kDefinitionDpi, dpi);
}

}  // namespace ld
