#pragma once
// How the process's heap hands memory back to the system.

namespace tv {

// Keeps up to 32 MiB of freed memory at the top of each heap for reuse instead of returning it at
// once. glibc's default returns it as soon as 128 KiB lie free; the graphics driver frees and
// allocates a few MiB of drawing lists every frame, so each frame paid for a page fault on every
// page (with 400 sprites in a software-rendered window: 10 ms of an 8 ms frame on the main thread).
// Memory freed in large blocks (mapped apart, 128 KiB and over) still goes back at once. Call at
// start, before threads are made. Does nothing where the C library has no such setting.
void keepFreedHeapForReuse();

}  // namespace tv
