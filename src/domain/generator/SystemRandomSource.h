#pragma once

#include "domain/generator/RandomSource.h"

// Draws from the operating system's cryptographically secure generator (QRandomGenerator::system()),
// which the platform seeds; nothing here is ever seeded with a fixed value. The index is taken
// without modulo bias.
class SystemRandomSource : public RandomSource {
public:
    int uniform(int lowInclusive, int highInclusive) override;
};
