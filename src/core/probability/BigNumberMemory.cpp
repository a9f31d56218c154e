/*
 * Routes GMP's allocation through malloc, realloc and free, turning a failed request into
 * std::bad_alloc; the function-local static installs the functions once.
 */
#include "core/probability/BigNumberMemory.h"

#include <cstdlib>
#include <new>

#include <gmp.h>

namespace
{
void* Allocate(size_t bytes)
{
    void* block = std::malloc(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* Reallocate(void* block, size_t, size_t bytes)
{
    void* grown = std::realloc(block, bytes);
    if (!grown)
        throw std::bad_alloc(); // the old block is untouched and still the number's
    return grown;
}

void Free(void* block, size_t)
{
    std::free(block);
}
} // namespace

void RouteBigNumberMemory()
{
    // A static's initialiser runs once even when first calls race, so later calls only read the
    // flag.
    static const bool routed = [] {
        mp_set_memory_functions(&Allocate, &Reallocate, &Free);
        return true;
    }();
    (void)routed;
}
