// Numbered pieces of work shared by a few threads, for the large pictures of the PNG export.
#pragma once

#include <cstddef>
#include <functional>

// Threads worth starting for one picture: the machine's cores, at most 8, at least 1.
unsigned is_parcacigi_sayisi();

// Runs is(parca, isci) once for every parca in 0 .. adet - 1, on the calling thread and up to
// isci_sayisi - 1 threads more; `isci` (0 .. isci_sayisi - 1) names the thread, so that each may
// keep state of its own between its pieces. Pieces are taken in order by whichever thread is free,
// so one that the machine holds back does not hold the rest up. A thread that cannot be started
// leaves its share to the others. Returns when every piece is done.
void parcalari_paylas(size_t adet, unsigned isci_sayisi,
                      const std::function<void(size_t parca, unsigned isci)>& is);

// Asks the kernel to back the whole 2 MiB pages inside `bayt` bytes at `adres` with huge pages,
// before anything touches them: a picture of tens of megabytes faulted in page by page costs
// more than drawing it (several times more on virtual machines). Only advice: nothing changes
// where the kernel does not take it.
void buyuk_sayfa_iste(void* adres, size_t bayt);
