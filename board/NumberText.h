#pragma once
// Numbers as the labels show them. Integers in plain decimal. Floats in their default text form: the shortest
// decimal that reads back as the same float, with no grouping and no fixed decimals ("150", "12.5", "0.1");
// a '.' separates the decimals. Very large or very small magnitudes (from 1e15, below 1e-5) take the
// exponent form "1.5E+20" / "1E-06"; "NaN", "Infinity" and "-Infinity" for the rest.
#include <cstdint>
#include <string>

class NumberText {
  public:
    NumberText() = delete;

    static std::string Int(std::int32_t value);
    static std::string Float(float value);
};
