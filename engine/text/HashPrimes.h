#pragma once

namespace engine {

// The bucket counts the platform's hash tables use: the smallest prime of its table that is at
// least `minimum` (3, 7, 11, 17, 23, 29, 37, ...), computed beyond the table's end.
int HashPrimeAtLeast(int minimum);
// The next bucket count when a full table grows: the prime at least twice the old size.
int ExpandHashPrime(int oldSize);

}  // namespace engine
