// Memory is zeroed before it goes back to the allocator: a freed password (a QString's buffer, a
// page of SQLite's cache, a row of a query) leaves no readable copy in the process. Linked into the
// executable itself (never into a library), so these definitions take the place of the C library's
// for every library of the process: Qt, SQLite, the C++ runtime's operator delete, which frees
// through free(). Only where glibc's allocator is the one in use (it exports the __libc_ entries);
// the sanitizer builds keep their own.

#include <cstddef>
#include <cstring>

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);

void free(void* pointer) {
    if (!pointer)
        return;
    explicit_bzero(pointer, malloc_usable_size(pointer));
    __libc_free(pointer);
}

void cfree(void* pointer) {
    free(pointer);
}

// A block that grows moves to a new one, and the old one is zeroed; one that shrinks stays where it
// is, its cut tail zeroed.
void* realloc(void* pointer, std::size_t size) {
    if (!pointer)
        return __libc_malloc(size);
    if (size == 0) {
        free(pointer);
        return nullptr;
    }
    const std::size_t held = malloc_usable_size(pointer);
    if (size <= held) {
        explicit_bzero(static_cast<char*>(pointer) + size, held - size);
        return pointer;
    }
    void* moved = __libc_malloc(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, pointer, held);
    free(pointer);
    return moved;
}

void* reallocarray(void* pointer, std::size_t count, std::size_t size) {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total))
        return nullptr;
    return realloc(pointer, total);
}
}
