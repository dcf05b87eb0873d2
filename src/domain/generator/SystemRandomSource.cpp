/*
 * Maps the system generator's output onto an inclusive integer range, low not above high.
 */
#include "domain/generator/SystemRandomSource.h"

#include <QRandomGenerator>

#include <random>

int SystemRandomSource::uniform(int lowInclusive, int highInclusive) {
    std::uniform_int_distribution<int> distribution(lowInclusive, highInclusive);
    return distribution(*QRandomGenerator::system());
}
