#include "sound/AlsaTonausgabe.h"

#include "sound/AlsaStumm.h"
#include "sound/WavDatei.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>

namespace gw {

std::string SignalDatei(std::int16_t signal) {
    switch (signal) {
    case SignalUngueltig:
        return "invalid.wav";
    case SignalGueltig:
        return "valid.wav";
    case SignalFalscherEingang:
        return "wrongentrance.wav";
    default:
        return {};
    }
}

namespace {

snd_pcm_format_t AlsaFormat(Abtastformat f) {
    switch (f) {
    case Abtastformat::U8:
        return SND_PCM_FORMAT_U8;
    case Abtastformat::S16LE:
        return SND_PCM_FORMAT_S16_LE;
    case Abtastformat::S24_3LE:
        return SND_PCM_FORMAT_S24_3LE;
    case Abtastformat::S32LE:
        return SND_PCM_FORMAT_S32_LE;
    case Abtastformat::Float32LE:
        return SND_PCM_FORMAT_FLOAT_LE;
    }
    return SND_PCM_FORMAT_S16_LE;
}

// How much sound the device buffers ahead. Short enough that a cut-off is
// heard at once, long enough that a busy desktop does not make it stutter.
constexpr unsigned PufferMikrosekunden = 100000;

} // namespace

// The PCM is opened on the caller's thread (so that a failure can beep
// there) and is then used only by the playback thread. Requests are
// numbered; the thread gives up a signal as soon as a newer number exists.
struct AlsaTonausgabe::Spieler {
    std::string geraet;

    std::mutex m;
    std::condition_variable auftragDa;
    std::condition_variable stillGeworden;
    std::optional<WavDatei> auftrag;
    std::atomic<std::uint64_t> nummer{0};
    bool spielt = false;
    bool ende = false;
    snd_pcm_t* pcm = nullptr;
    std::thread faden;

    // Format the PCM is set up for; reset when it must be set up again.
    std::optional<std::tuple<Abtastformat, unsigned, unsigned>> eingestellt;

    explicit Spieler(std::string g) : geraet(std::move(g)) {}

    ~Spieler() {
        {
            std::lock_guard l(m);
            ende = true;
            ++nummer;
        }
        auftragDa.notify_all();
        if (faden.joinable())
            faden.join();
        if (pcm)
            snd_pcm_close(pcm);
    }

    // False when the device cannot be opened (or the thread not started).
    bool abspielen(std::optional<WavDatei> wav) {
        std::lock_guard l(m);
        ++nummer; // cuts off whatever is playing, also for a silent request
        auftrag.reset();
        if (!wav) {
            stillGeworden.notify_all();
            return true;
        }
        if (!pcm && !oeffnen())
            return false;
        if (!faden.joinable()) {
            try {
                faden = std::thread([this] { laufen(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        auftrag = std::move(wav);
        auftragDa.notify_one();
        return true;
    }

    bool oeffnen() {
        snd_pcm_t* p = nullptr;
        // Non-blocking open: a hardware device held by another program must
        // not hang the window thread. Writing then blocks as usual.
        if (snd_pcm_open(&p, geraet.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return false;
        if (snd_pcm_nonblock(p, 0) < 0) {
            snd_pcm_close(p);
            return false;
        }
        pcm = p;
        eingestellt.reset();
        return true;
    }

    void laufen() {
        std::unique_lock l(m);
        for (;;) {
            auftragDa.wait(l, [&] { return ende || auftrag.has_value(); });
            if (ende)
                return;
            WavDatei wav = std::move(*auftrag);
            auftrag.reset();
            // A signal handed over while the device was failing finds it
            // closed: open it anew, or let this signal stay silent.
            if (!pcm && !oeffnen()) {
                stillGeworden.notify_all();
                continue;
            }
            const std::uint64_t meine = nummer;
            snd_pcm_t* p = pcm;
            spielt = true;
            l.unlock();
            const bool geraetIntakt = spielen(p, wav, meine);
            l.lock();
            spielt = false;
            if (!geraetIntakt && pcm == p) {
                // Closed here, where it was in use; the next signal opens it anew.
                snd_pcm_close(pcm);
                pcm = nullptr;
            }
            if (!auftrag)
                stillGeworden.notify_all();
        }
    }

    bool abgeloest(std::uint64_t meine) const { return nummer.load() != meine; }

    // Plays one signal; false when the device failed and must be reopened.
    bool spielen(snd_pcm_t* p, const WavDatei& wav, std::uint64_t meine) {
        const auto format = std::make_tuple(wav.format, wav.kanaele, wav.abtastrate);
        if (eingestellt != format) {
            snd_pcm_drop(p);
            eingestellt.reset();
            if (snd_pcm_set_params(p, AlsaFormat(wav.format), SND_PCM_ACCESS_RW_INTERLEAVED, wav.kanaele,
                                   wav.abtastrate, 1, PufferMikrosekunden) < 0)
                return true; // a format the device cannot take: silence
            eingestellt = format;
        }
        if (snd_pcm_state(p) != SND_PCM_STATE_PREPARED && snd_pcm_prepare(p) < 0)
            return false;

        snd_pcm_uframes_t puffer = 0, periode = 0;
        if (snd_pcm_get_params(p, &puffer, &periode) < 0 || periode == 0)
            periode = 1024;
        const std::size_t bpf = wav.bytesProFrame();
        const snd_pcm_uframes_t frames = wav.daten.size() / bpf;
        snd_pcm_uframes_t pos = 0;
        while (pos < frames) {
            if (abgeloest(meine)) {
                snd_pcm_drop(p);
                return true;
            }
            const snd_pcm_uframes_t stueck = std::min(periode, frames - pos);
            snd_pcm_sframes_t n = snd_pcm_writei(p, wav.daten.data() + pos * bpf, stueck);
            if (n < 0) {
                if (snd_pcm_recover(p, static_cast<int>(n), 1) < 0)
                    return false;
                continue;
            }
            pos += static_cast<snd_pcm_uframes_t>(n);
        }
        // A signal shorter than the start threshold has not started yet.
        if (snd_pcm_state(p) == SND_PCM_STATE_PREPARED)
            snd_pcm_start(p);
        // Let the buffered rest play out, still ready to be cut off.
        for (;;) {
            if (abgeloest(meine)) {
                snd_pcm_drop(p);
                return true;
            }
            snd_pcm_sframes_t verzoegerung = 0;
            if (snd_pcm_state(p) != SND_PCM_STATE_RUNNING || snd_pcm_delay(p, &verzoegerung) < 0 ||
                verzoegerung <= 0)
                break;
            const long ms = std::clamp<long>(verzoegerung * 1000L / static_cast<long>(wav.abtastrate), 1, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        snd_pcm_drain(p); // also writes out what a plug-in still holds
        return true;
    }
};

AlsaTonausgabe::AlsaTonausgabe(const Einstellungen& einstellungen, Bediener& bediener, std::string geraet)
    : einstellungen_(einstellungen), bediener_(bediener),
      spieler_(std::make_unique<Spieler>(std::move(geraet))) {
    AlsaMeldungenAbschalten();
}

AlsaTonausgabe::~AlsaTonausgabe() = default;

void AlsaTonausgabe::SoundAbspielen(std::int16_t signal) {
    const std::string datei = SignalDatei(signal);
    if (datei.empty())
        return;
    if (!spieler_->abspielen(WavDateiLesen(einstellungen_.SoundPfad + datei)))
        bediener_.piepen();
}

int AlsaTonausgabe::AnzahlAusgabegeraete() {
    int anzahl = 0;
    int karte = -1;
    while (snd_card_next(&karte) == 0 && karte >= 0) {
        char name[32];
        std::snprintf(name, sizeof name, "hw:%d", karte);
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, name, 0) < 0)
            continue;
        snd_pcm_info_t* info = nullptr;
        snd_pcm_info_alloca(&info);
        int geraet = -1;
        while (snd_ctl_pcm_next_device(ctl, &geraet) == 0 && geraet >= 0) {
            snd_pcm_info_set_device(info, static_cast<unsigned>(geraet));
            snd_pcm_info_set_subdevice(info, 0);
            snd_pcm_info_set_stream(info, SND_PCM_STREAM_PLAYBACK);
            if (snd_ctl_pcm_info(ctl, info) >= 0)
                ++anzahl;
        }
        snd_ctl_close(ctl);
    }
    if (anzahl > 0)
        return anzahl;

    // No card: a sound server may still play through the default device.
    std::lock_guard l(spieler_->m);
    if (spieler_->pcm)
        return 1;
    snd_pcm_t* p = nullptr;
    if (snd_pcm_open(&p, spieler_->geraet.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return 0;
    snd_pcm_close(p);
    return 1;
}

bool AlsaTonausgabe::WartenBisStill(std::chrono::milliseconds hoechstens) {
    std::unique_lock l(spieler_->m);
    return spieler_->stillGeworden.wait_for(l, hoechstens,
                                            [&] { return !spieler_->spielt && !spieler_->auftrag; });
}

} // namespace gw
