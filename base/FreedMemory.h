#pragma once

// Hands the memory the process has freed back to the system. The allocator
// keeps what worker threads freed for their next allocations; after a burst
// of work whose threads are gone (a listing), that memory would otherwise stay
// with the process for as long as it runs.
void returnFreedMemory();
