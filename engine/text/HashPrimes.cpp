/*
 * Picks bucket counts for hash tables: sizes up to 7199369 come from a sorted table, larger ones
 * from a search over odd numbers by trial division. Growth doubles the old size and puts the
 * result through the same lookup.
 */
#include "engine/text/HashPrimes.h"

#include <array>
#include <limits>

namespace engine {
namespace {

constexpr std::array<int, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr int kHashPrime = 101;
constexpr int kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int candidate) {
    if ((candidate & 1) == 0) {
        return candidate == 2;
    }
    // The divisor is 64-bit so that its square cannot overflow for candidates near the int limit.
    for (long long divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

int HashPrimeAtLeast(int minimum) {
    for (const int prime : kPrimes) {
        if (prime >= minimum) {
            return prime;
        }
    }
    for (long long i = minimum | 1; i < std::numeric_limits<int>::max(); i += 2) {
        // A prime that is one more than a multiple of 101 is passed over as well.
        if (IsPrime(static_cast<int>(i)) && (i - 1) % kHashPrime != 0) {
            return static_cast<int>(i);
        }
    }
    return minimum;
}

int ExpandHashPrime(int oldSize) {
    // Doubled in 64 bits, so the cap is tested before anything can overflow. A full table of 3
    // gives 6 and so 7.
    const long long doubled = 2LL * oldSize;
    if (doubled > kMaxPrimeArrayLength && oldSize < kMaxPrimeArrayLength) {
        return kMaxPrimeArrayLength;
    }
    return HashPrimeAtLeast(static_cast<int>(doubled));
}

}  // namespace engine
