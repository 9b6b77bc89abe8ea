#include "core/Soubezne.h"

#include <system_error>
#include <thread>
#include <vector>

void SpustSoubezne(std::size_t aPocet, const std::function<void(std::size_t)>& aKus) {
    std::vector<std::thread> vlakna;
    // Joined also when the calling thread's own piece ends by an exception after all.
    struct tCekani {
        std::vector<std::thread>& fVlakna;
        ~tCekani() {
            for (std::thread& v : fVlakna)
                v.join();
        }
    } cekani{vlakna};
    vlakna.reserve(aPocet);
    for (std::size_t i = 1; i < aPocet; ++i) {
        try {
            vlakna.emplace_back(aKus, i);
        } catch (const std::system_error&) {
            aKus(i); // no thread to be had: here
        }
    }
    if (aPocet > 0)
        aKus(0);
}
