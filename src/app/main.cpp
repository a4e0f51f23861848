/*
 * Sets the heap policy before the application starts, whose result becomes the exit code.
 */
#include "app/App.h"

#include "platform/core/Heap.h"

int main(int argc, char** argv) {
    tv::keepFreedHeapForReuse();
    return tv::runApp(argc, argv);
}
