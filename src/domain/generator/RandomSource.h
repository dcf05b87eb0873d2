#pragma once

// Uniform whole numbers for the password generator. The app draws from the platform's generator;
// tests script the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number drawn uniformly from lowInclusive to highInclusive, both ends included.
    virtual int uniform(int lowInclusive, int highInclusive) = 0;
};
