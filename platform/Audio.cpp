/*
 * Loads sounds by resource path and plays them as numbered voices through one of two back ends:
 * SDL_mixer on a real device, or a silent one that only follows a clock. AudioSource and
 * PlayEffect get a clip from LoadClip, which looks in the cache, locates the file and has the
 * current back end load it; Play then returns the voice number that later calls use. The back end,
 * the clip cache, the paths already logged and the effects mute share one AudioState. Replacing
 * the back end empties the cache, because each back end plays only its own kind of clip. The
 * header parsers supply lengths where no decoded samples are at hand.
 */
#include "platform/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace lumo {

// The counter is a function static shared by both back ends, so swapping them does not restart it.
// An AudioSource may therefore keep its old number across SetBackend: the lookup in the new back
// end misses and the voice reads as stopped.
AudioBackend::Voice AudioBackend::NextVoice() {
    static std::atomic<Voice> next{1};
    return next++;
}

namespace {

// ---- sound file lengths ---------------------------------------------------------

std::uint32_t Le32(const unsigned char* p) {
    // Each byte is widened before the shift, since p[3] << 24 on a promoted int could reach the
    // sign bit. The bytes 44 AC 00 00 (hex) give 0xAC44, or 44100.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Be32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Walks the chunk list after the 12-byte header until both the format and the data chunk are
// found, in either order, then divides data bytes by bytes per second. At 44100 Hz, 16-bit stereo,
// the rate is 176400, so 352800 data bytes last 2 s.
std::optional<double> WavLength(std::ifstream& in, std::uintmax_t fileSize, std::string& error) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE") {
        error = "not a WAV file (no RIFF WAVE header)";
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    std::optional<std::uintmax_t> dataSize;
    std::uintmax_t offset = 12;
    // Requiring room for a whole chunk header also keeps body within fileSize, so the subtraction
    // fileSize - body further down cannot wrap.
    while (offset + 8 <= fileSize && !(haveFormat && dataSize)) {
        unsigned char head[8];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        const std::string_view id(reinterpret_cast<char*>(head), 4);
        // Held in the wider type so that adding a size near 0xFFFFFFFF to the offset does not wrap
        // at 32 bits and send the walk backwards.
        const std::uintmax_t size = Le32(head + 4);
        const std::uintmax_t body = offset + 8;
        if (id == "fmt ") {
            unsigned char fmt[16];
            // The stream already stands at the chunk's body after the header read, so no seek is
            // needed here.
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                error = "WAV format chunk too short";
                return std::nullopt;
            }
            const std::uint16_t channels = Le16(fmt + 2);
            const std::uint32_t rate = Le32(fmt + 4);
            byteRate = Le32(fmt + 8);
            const std::uint16_t blockAlign = Le16(fmt + 12);
            // A missing byte rate is rebuilt from the frames: 22050 Hz with 2-byte blocks gives
            // 44100 bytes per second.
            if (byteRate == 0) byteRate = rate * blockAlign;
            if (channels == 0 || rate == 0 || byteRate == 0) {
                error = "WAV format chunk gives no sample rate or channels";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Streamed recordings leave the size open (0xFFFFFFFF) or wrong:
            // the data then runs to the end of the file.
            dataSize = std::min(size, fileSize - body);
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body
        // advances 6. The next pass seeks to this offset, so it does not matter how much of the
        // body was read.
        offset = body + size + (size & 1);
    }
    if (!haveFormat) {
        error = "WAV file without a format chunk";
        return std::nullopt;
    }
    if (!dataSize) {
        error = "WAV file without a data chunk";
        return std::nullopt;
    }
    // The format check has already refused a zero byte rate, so this division is always defined.
    return static_cast<double>(*dataSize) / byteRate;
}

// Lets libvorbisfile open the file itself by path. Once the open succeeds, ov_clear must run on
// every way out, as it also closes the file; that is why it comes before the length is checked.
std::optional<double> OggLength(const std::filesystem::path& file, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    // The index -1 asks for the whole file, adding up chained streams; a negative result is an
    // error code, not a time.
    const double length = ov_time_total(&vf, -1);
    ov_clear(&vf);
    if (length < 0) {
        error = "Ogg Vorbis file without a length";
        return std::nullopt;
    }
    return length;
}

// MPEG-1/2/2.5 layer III. A Xing or Info header in the first frame gives the
// frame count (variable bit rate files carry one); otherwise the length is
// the audio's size over the first frame's bit rate.
std::optional<double> Mp3Length(std::ifstream& in, std::uintmax_t fileSize, std::string& error) {
    std::uintmax_t start = 0;
    unsigned char id3[10];
    in.seekg(0);
    if (in.read(reinterpret_cast<char*>(id3), 10) && std::string_view(reinterpret_cast<char*>(id3), 3) == "ID3") {
        // The tag size is stored with 7 bits per byte, so the top bit of each is masked off. The
        // bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, and audio starts at 267 once the 10-byte tag
        // header is added, or at 277 when the flag 0x10 announces a footer.
        const std::uintmax_t size = (id3[6] & 0x7f) << 21 | (id3[7] & 0x7f) << 14 | (id3[8] & 0x7f) << 7 | (id3[9] & 0x7f);
        start = 10 + size + ((id3[5] & 0x10) ? 10 : 0);
    }
    // A file shorter than 10 bytes leaves the stream in a failed state, in which the seek would do
    // nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(start));
    // Zero-filled, so a short read leaves zeros rather than stray bytes where the tag is looked
    // up. The furthest byte used is 4 + 32 + 12 = 48, well inside the buffer.
    unsigned char frame[64] = {};
    in.read(reinterpret_cast<char*>(frame), sizeof frame);
    if (in.gcount() < 4) {
        error = "MP3 file without audio";
        return std::nullopt;
    }
    const std::uint32_t h = Be32(frame);
    const unsigned version = (h >> 19) & 3;  // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    const unsigned layer = (h >> 17) & 3;    // 1: layer III
    const unsigned bitrateIndex = (h >> 12) & 15;
    const unsigned rateIndex = (h >> 10) & 3;
    // Eleven set bits mark a frame header. Refusing the reserved version, the bit rate indices 0
    // and 15 and the rate index 3 also keeps the table lookups below in range and the divisors
    // above zero.
    if ((h & 0xFFE00000u) != 0xFFE00000u || version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3) {
        error = "not an MP3 file (no layer III frame header)";
        return std::nullopt;
    }
    static constexpr std::array<int, 15> kMpeg1 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kMpeg2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    // The lower versions halve or quarter the MPEG-1 rate: 44100 becomes 22050 for MPEG-2 and
    // 11025 for MPEG-2.5.
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int samplesPerFrame = mpeg1 ? 1152 : 576;
    const bool mono = ((h >> 6) & 3) == 3;
    // The tag follows the 4-byte frame header and the side information, whose size depends on
    // version and channel mode: in an MPEG-1 stereo file it begins 36 bytes into the frame.
    const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const unsigned char* tag = frame + 4 + sideInfo;
    const std::string_view tagName(reinterpret_cast<const char*>(tag), 4);
    // Bit 0 of the flags says that a frame count is present; without it the bit rate estimate is
    // used. With a count of 1000 at 44100 Hz, 1000 * 1152 / 44100 is about 26.1 s.
    if ((tagName == "Xing" || tagName == "Info") && (Be32(tag + 4) & 1)) {
        return static_cast<double>(Be32(tag + 8)) * samplesPerFrame / rate;
    }
    const int kbps = (mpeg1 ? kMpeg1 : kMpeg2)[bitrateIndex];
    // At least 4 bytes were read at start, so it lies inside the file and the subtraction does not
    // wrap. 160000 bytes at 128 kbps come to 10 s.
    return static_cast<double>(fileSize - start) * 8.0 / (kbps * 1000.0);
}

// ---- the silent back end ------------------------------------------------------

class NullClip : public AudioClip {
public:
    NullClip(std::string name, std::string path, double length) {
        m_name = std::move(name);
        m_path = std::move(path);
        m_length = length;
    }
};

// Seconds on the clock a silent voice follows: the running engine's unscaled
// time, or the steady clock when no engine runs.
struct VoiceClock {
    const Engine* engine = nullptr;

    static VoiceClock Current() { return {Engine::HasCurrent() ? &Engine::Current() : nullptr}; }
    // False once the engine the voice started under is gone or replaced.
    bool valid() const {
        // Compares addresses only and never follows the stored pointer, which may belong to an
        // engine that no longer exists. A voice started without an engine likewise becomes invalid
        // as soon as one runs.
        return engine ? Engine::HasCurrent() && &Engine::Current() == engine : !Engine::HasCurrent();
    }
    double now() const {
        // Call valid() first for a stored clock: this reads whichever engine is current, not the
        // one remembered.
        if (engine) return Engine::Current().time().unscaledTime;
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class NullBackend : public AudioBackend {
public:
    bool isDevice() const override { return false; }

    std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& resourcePath,
                                    std::string& error) override {
        // Only the header is parsed and no samples are kept; the length is all a silent voice
        // needs.
        auto length = Audio::ReadSoundLength(file, error);
        if (!length) return nullptr;
        return std::make_shared<NullClip>(file.stem().string(), resourcePath, *length);
    }

    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        // Refuses a null clip and one loaded by another back end alike; AudioSource::Play takes
        // the 0 as a cue to load the clip again.
        if (!dynamic_cast<NullClip*>(clip.get())) return 0;
        // Ended voices are dropped only here, so each new sound clears out the finished ones and
        // releases their clips.
        Prune();
        const Voice id = NextVoice();
        VoiceData v;
        v.clip = clip;
        v.clock = VoiceClock::Current();
        v.start = v.clock.now();
        v.volume = volume;
        v.loop = loop;
        m_voices.emplace(id, std::move(v));
        return id;
    }

    void Stop(Voice voice) override { m_voices.erase(voice); }

    // Pausing freezes the elapsed time, and resuming moves start so that the count goes on from
    // there. A voice started at 10 and paused at 13 stores 3; resumed at 20, its start becomes 17.
    // The flag is set last because Elapsed depends on it.
    void SetPaused(Voice voice, bool paused) override {
        VoiceData* v = Live(voice);
        if (!v || v->paused == paused) return;
        if (paused) {
            v->pausedAt = Elapsed(*v);
        } else {
            v->start = v->clock.now() - v->pausedAt;
        }
        v->paused = paused;
    }

    void SetVolume(Voice voice, float volume) override {
        if (VoiceData* v = Live(voice)) v->volume = volume;
    }

    void SetLoop(Voice voice, bool loop) override {
        VoiceData* v = Live(voice);
        if (!v || v->loop == loop) return;
        // Elapsed time covers all passes, so it is cut back to the current one. With a 5 s clip
        // and 12 s elapsed the position is 2, and the voice ends 3 s later; left at 12 it would
        // count as ended at once. Switching looping on needs no change, as a live one-shot is
        // still in its first pass.
        if (!loop) {
            // The pass under way is the last one.
            const double at = Position(*v);
            if (v->paused) {
                v->pausedAt = at;
            } else {
                v->start = v->clock.now() - at;
            }
        }
        v->loop = loop;
    }

    State state(Voice voice) const override {
        const VoiceData* v = Live(voice);
        if (!v) return State::Stopped;
        return v->paused ? State::Paused : State::Playing;
    }

    double position(Voice voice) const override {
        const VoiceData* v = Live(voice);
        return v ? Position(*v) : 0;
    }

    float volume(Voice voice) const override {
        const VoiceData* v = Live(voice);
        return v ? v->volume : 0;
    }

    // Ended voices may still sit in the map until the next Play, so they are skipped rather than
    // counted by size.
    size_t voiceCount() const override {
        size_t n = 0;
        for (const auto& [id, v] : m_voices) n += Ended(v) ? 0 : 1;
        return n;
    }

private:
    struct VoiceData {
        std::shared_ptr<AudioClip> clip;
        VoiceClock clock;
        double start = 0;     // clock time at which the clip was at 0
        double pausedAt = 0;  // elapsed seconds when paused
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    // Frame times add up in steps of 1/60 s, which are not exact in binary.
    static constexpr double kSlack = 1e-6;

    static double Elapsed(const VoiceData& v) { return v.paused ? v.pausedAt : v.clock.now() - v.start; }
    static double Position(const VoiceData& v) {
        const double elapsed = Elapsed(v), length = v.clip->length();
        // A looping clip of zero length stays at 0, since fmod by zero would give NaN.
        if (v.loop) return length > 0 ? std::fmod(elapsed, length) : 0;
        return std::min(elapsed, length);
    }
    // The clock is checked before it is read. A paused voice keeps a fixed elapsed time, so it
    // does not run out while it waits, and a looping one ends only by Stop or a change of clock.
    static bool Ended(const VoiceData& v) {
        if (!v.clock.valid()) return true;
        const double elapsed = Elapsed(v);
        if (elapsed < -kSlack) return true;  // a clock that went back: another engine in the same place
        return !v.loop && elapsed >= v.clip->length() - kSlack;
    }
    // The lookup behind the calls that query or change a voice: an unknown number and an ended
    // voice both give null, so stale numbers are harmless to pass in.
    const VoiceData* Live(Voice voice) const {
        auto it = m_voices.find(voice);
        return it == m_voices.end() || Ended(it->second) ? nullptr : &it->second;
    }
    VoiceData* Live(Voice voice) { return const_cast<VoiceData*>(std::as_const(*this).Live(voice)); }
    void Prune() {
        std::erase_if(m_voices, [](const auto& item) { return Ended(item.second); });
    }

    std::unordered_map<Voice, VoiceData> m_voices;
};

// ---- SDL_mixer ---------------------------------------------------------------

class MixerClip : public AudioClip {
public:
    // Takes ownership of the chunk or music it is given and frees it in the destructor. Load
    // passes exactly one of the two, and Play tells streamed music from a decoded effect by
    // whether music() is set.
    MixerClip(std::string name, std::string path, double length, Mix_Chunk* chunk, Mix_Music* music)
        : m_chunk(chunk), m_music(music) {
        m_name = std::move(name);
        m_path = std::move(path);
        m_length = length;
    }
    ~MixerClip() override {
        if (m_chunk) Mix_FreeChunk(m_chunk);
        if (m_music) Mix_FreeMusic(m_music);
    }
    Mix_Chunk* chunk() const { return m_chunk; }
    Mix_Music* music() const { return m_music; }

private:
    Mix_Chunk* m_chunk;
    Mix_Music* m_music;
};

// A clip is decoded into a chunk and plays on a channel of its own, so the
// environment loop and many effects sound together; music (a clip whose
// name starts with "BGM") streams from its file instead of being decoded
// whole, one piece at a time: a new one takes over from the last.
class MixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 256;

    // Needs the mixer to be open already, as OpenDevice ensures, because it queries the format in
    // use. m_owner must have one entry per allocated channel, here and in FreeChannel.
    MixerBackend() {
        Mix_AllocateChannels(kChannels);
        m_owner.assign(kChannels, 0);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        // 44100 Hz, two channels and 16-bit samples make 176400 bytes per second. Loaded chunks
        // are converted to this same output format, so their byte count divided by it gives
        // seconds.
        m_bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    }
    // The order matters: playback halts before the voices let go of their clips, and the mixer
    // closes only after that. The last calls undo what OpenDevice set up, in reverse.
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        m_voices.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isDevice() const override { return true; }

    std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& resourcePath,
                                    std::string& error) override {
        const std::string name = file.stem().string();
        if (name.rfind("BGM", 0) == 0) {
            const std::optional<double> length = Audio::ReadSoundLength(file, error);
            Mix_Music* music = length ? Mix_LoadMUS(file.c_str()) : nullptr;
            if (!music) {
                // When the length could not be read, error already holds the reason; the mixer's
                // message applies only if its own load failed.
                if (length) error = Mix_GetError();
                return nullptr;
            }
            return std::make_shared<MixerClip>(name, resourcePath, *length, nullptr, music);
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        const double length = m_bytesPerSecond > 0 ? chunk->alen / m_bytesPerSecond : 0;
        return std::make_shared<MixerClip>(name, resourcePath, length, chunk, nullptr);
    }

    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        auto* mixerClip = dynamic_cast<MixerClip*>(clip.get());
        if (!mixerClip) return 0;
        // Runs before a channel is chosen, so voices whose channel has fallen silent release their
        // clips first.
        Prune();
        int channel = kMusic;
        if (Mix_Music* music = mixerClip->music()) {
            Mix_VolumeMusic(ToMixer(volume));
            // The two calls count differently: for music 1 means play once, while for a channel 0
            // means no repeats. In both, -1 repeats forever.
            if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) return 0;
        } else {
            channel = FreeChannel();
            if (channel < 0) return 0;
            Mix_Volume(channel, ToMixer(volume));
            if (Mix_PlayChannel(channel, mixerClip->chunk(), loop ? -1 : 0) < 0) return 0;
        }
        const Voice id = NextVoice();
        // Taking ownership ends any earlier voice on this channel or on the music stream: its
        // number no longer matches, so Alive turns false for it even though the channel is
        // playing.
        Owner(channel) = id;
        VoiceData v;
        v.clip = clip;
        v.channel = channel;
        v.start = Now();
        v.volume = volume;
        v.loop = loop;
        m_voices.emplace(id, std::move(v));
        return id;
    }

    void Stop(Voice voice) override {
        // The liveness check keeps an old number from halting a channel that has since passed to
        // another voice. The entry is erased after the halt, so the clip is held until the channel
        // has stopped reading it.
        if (VoiceData* v = Live(voice)) {
            if (v->channel == kMusic)
                Mix_HaltMusic();
            else
                Mix_HaltChannel(v->channel);
        }
        m_voices.erase(voice);
    }

    void SetPaused(Voice voice, bool paused) override {
        VoiceData* v = Live(voice);
        if (!v || v->paused == paused) return;
        if (paused) {
            if (v->channel == kMusic)
                Mix_PauseMusic();
            else
                Mix_Pause(v->channel);
            // The position is kept by the steady clock rather than asked of the mixer, so the time
            // spent paused has to be taken out again on resuming.
            v->pausedAt = Now() - v->start;
        } else {
            if (v->channel == kMusic)
                Mix_ResumeMusic();
            else
                Mix_Resume(v->channel);
            v->start = Now() - v->pausedAt;
        }
        v->paused = paused;
    }

    void SetVolume(Voice voice, float volume) override {
        VoiceData* v = Live(voice);
        // AudioSource::Update sends the volume on each call; an unchanged value stops here without
        // reaching the mixer.
        if (!v || v->volume == volume) return;
        v->volume = volume;
        if (v->channel == kMusic)
            Mix_VolumeMusic(ToMixer(volume));
        else
            Mix_Volume(v->channel, ToMixer(volume));
    }

    void SetLoop(Voice voice, bool loop) override {
        // SDL_mixer fixes the loop count when the channel starts.
        (void)voice;
        (void)loop;
    }

    State state(Voice voice) const override {
        const VoiceData* v = Live(voice);
        if (!v) return State::Stopped;
        const bool paused = v->channel == kMusic ? Mix_PausedMusic() != 0 : Mix_Paused(v->channel) != 0;
        return paused ? State::Paused : State::Playing;
    }

    // An estimate from wall time since Play, less pauses. A looping voice wraps at the clip's
    // length, so 12 s into a 5 s clip reads 2; a one-shot is held at its end.
    double position(Voice voice) const override {
        const VoiceData* v = Live(voice);
        if (!v) return 0;
        const double elapsed = v->paused ? v->pausedAt : Now() - v->start, length = v->clip->length();
        if (v->loop) return length > 0 ? std::fmod(elapsed, length) : 0;
        return std::min(elapsed, length);
    }

    float volume(Voice voice) const override {
        const VoiceData* v = Live(voice);
        return v ? v->volume : 0;
    }

    size_t voiceCount() const override {
        size_t n = 0;
        for (const auto& [id, v] : m_voices) n += Alive(id, v) ? 1 : 0;
        return n;
    }

private:
    struct VoiceData {
        std::shared_ptr<AudioClip> clip;  // kept while the channel may read it
        int channel = -1;
        double start = 0, pausedAt = 0;
        float volume = 1;
        bool loop = false, paused = false;
    };

    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    static int ToMixer(float volume) {
        // Clamping comes before scaling to the mixer's 0 to 128 steps: 0.5 gives 64, and 1.7 gives
        // 128.
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    // Kept apart from -1, which FreeChannel returns for no channel and which Mix_HaltChannel would
    // take to mean all of them.
    static constexpr int kMusic = -2;  // the streamed music's "channel"
    Voice& Owner(int channel) { return channel == kMusic ? m_musicOwner : m_owner[static_cast<size_t>(channel)]; }
    // A voice lives while its channel is still its own and still plays.
    bool Alive(Voice id, const VoiceData& v) const {
        // The playing queries also answer yes for a paused channel or paused music, so a paused
        // voice stays alive and can be resumed.
        if (v.channel == kMusic) return m_musicOwner == id && Mix_PlayingMusic();
        return m_owner[static_cast<size_t>(v.channel)] == id && Mix_Playing(v.channel);
    }
    const VoiceData* Live(Voice voice) const {
        auto it = m_voices.find(voice);
        return it == m_voices.end() || !Alive(it->first, it->second) ? nullptr : &it->second;
    }
    VoiceData* Live(Voice voice) { return const_cast<VoiceData*>(std::as_const(*this).Live(voice)); }
    void Prune() {
        std::erase_if(m_voices, [this](const auto& item) { return !Alive(item.first, item.second); });
    }
    // Takes the lowest idle channel. If all are busy, it doubles the pool from 32 through 64 and
    // 128 to 256 and returns the old count, which is the index of the first new channel; at 256 it
    // gives -1 and the sound is not played.
    int FreeChannel() {
        const int count = static_cast<int>(m_owner.size());
        for (int c = 0; c < count; ++c) {
            if (!Mix_Playing(c)) return c;
        }
        if (count >= kMaxChannels) return -1;
        const int grown = std::min(count * 2, kMaxChannels);
        Mix_AllocateChannels(grown);
        m_owner.resize(static_cast<size_t>(grown), 0);
        return count;
    }

    std::unordered_map<Voice, VoiceData> m_voices;
    std::vector<Voice> m_owner;  // the voice each channel last played
    Voice m_musicOwner = 0;      // the voice the streamed music last played
    double m_bytesPerSecond = 0;
};

// ---- the audio service ---------------------------------------------------------

struct CacheEntry {
    std::shared_ptr<AudioClip> strong;  // short clips stay loaded
    std::weak_ptr<AudioClip> weak;      // music only while something plays it
};

struct AudioState {
    // Starts with the silent back end, so Backend() has something to return before OpenDevice is
    // ever called.
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullBackend>();
    std::unordered_map<std::string, CacheEntry> cache;
    std::set<std::string> reported;  // paths already logged as missing or unreadable
    bool effectsMuted = false;
};

// Never destroyed: clips and the device must not be released after SDL has
// shut down at exit; the game calls CloseDevice for an orderly close.
AudioState& State() {
    static AudioState* state = new AudioState();
    return *state;
}

const std::vector<std::string> kSoundExtensions = {".ogg", ".wav", ".mp3"};

}  // namespace

// ---- Audio ------------------------------------------------------------------------

namespace Audio {

// Chooses the parser by the file's first bytes, not by its extension, so a misnamed file is still
// measured.
std::optional<double> ReadSoundLength(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        error = "cannot be read";
        return std::nullopt;
    }
    unsigned char magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), 4);
    // Limited to the bytes really read, so an empty or very short file matches no signature and
    // gets the last error.
    const std::string_view m(reinterpret_cast<char*>(magic), static_cast<size_t>(in.gcount()));
    in.clear();
    in.seekg(0);
    if (m == "RIFF") return WavLength(in, size, error);
    if (m == "OggS") return OggLength(file, error);
    // An MP3 may begin with an ID3 tag or directly with a frame, whose first eleven bits are set.
    if (m.substr(0, 3) == "ID3" || (m.size() >= 2 && magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0))
        return Mp3Length(in, size, error);
    error = "not a sound file (WAV, Ogg Vorbis or MP3)";
    return std::nullopt;
}

// Tries the strong reference, then the weak one, and only then the disk. An entry whose long clip
// has been released is erased and loaded afresh.
std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath) {
    AudioState& s = State();
    const std::string key(resourcePath);
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        if (it->second.strong) return it->second.strong;
        if (auto clip = it->second.weak.lock()) return clip;
        s.cache.erase(it);
    }
    auto file = Platform::Resources().LocateFile(key, kSoundExtensions);
    if (!file) {
        // insert reports true only the first time a path is added, which limits the log to one
        // line. The failure itself is not cached: a later call searches again and finds a file
        // added since.
        if (s.reported.insert(key).second) Log::Info("sound \"" + key + "\" not found; it stays silent");
        return nullptr;
    }
    std::string error;
    auto clip = s.backend->Load(*file, key, error);
    if (!clip) {
        if (s.reported.insert(key).second) Log::Error(file->string() + ": " + error);
        return nullptr;
    }
    CacheEntry& entry = s.cache[key];
    // A clip of exactly 20 s still counts as short and stays loaded. A longer one is held by the
    // caller's pointer and by the voice playing it, and goes when the last of them does.
    if (clip->length() > kLongClipSeconds) {
        entry.weak = clip;
    } else {
        entry.strong = clip;
    }
    return clip;
}

// Clips in use survive through their other holders; only the next LoadClip reads the file anew.
// Forgetting the reported paths lets a sound that is still missing be logged once more.
void ClearClipCache() {
    State().cache.clear();
    State().reported.clear();
}

// The voice number is dropped, so an effect cannot be stopped or faded afterwards. Muting is
// tested only at the start and does not cut off effects already sounding.
void PlayEffect(std::string_view resourcePath, float volume) {
    if (State().effectsMuted) return;
    if (auto clip = LoadClip(resourcePath)) Backend().Play(clip, std::clamp(volume, 0.0f, 1.0f), false);
}

void SetEffectsMuted(bool muted) { State().effectsMuted = muted; }
bool effectsMuted() { return State().effectsMuted; }

// The reference dies with the back end, so fetch it afresh for each use instead of keeping it
// across SetBackend, OpenDevice or CloseDevice.
AudioBackend& Backend() { return *State().backend; }

void SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    // The cache lets go of its clips while the back end that loaded them is still open.
    s.cache.clear();
    s.reported.clear();
    s.backend.reset();  // a device closes before another opens
    s.backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

// Opens SDL audio, then the mixer, then installs the back end. Each failure undoes the steps taken
// so far, logs the reason and leaves the silent back end in place; calling it with a device
// already open changes nothing.
bool OpenDevice() {
    if (Backend().isDevice()) return true;
    auto silent = [](const std::string& why) {
        Log::Info("audio: " + why + "; sounds stay silent");
        SetBackend(nullptr);
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(std::string("no sound driver (") + SDL_GetError() + ")");
    const char* driverName = SDL_GetCurrentAudioDriver();
    // Copied into a string because it is still used in messages after the audio subsystem has been
    // shut down.
    const std::string driver = driverName ? driverName : "?";
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent("no sound device on driver " + driver);
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // A buffer of 1024 frames at 44100 Hz is about 23 ms of sound, which bounds how promptly a new
    // effect can be heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is built before the shutdown calls, which could replace the mixer's last
        // error.
        const std::string why = std::string("the sound device did not open (") + Mix_GetError() + ")";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    SetBackend(std::make_unique<MixerBackend>());
    Log::Info("audio: playing through SDL_mixer on driver " + driver);
    return true;
}

void CloseDevice() {
    if (Backend().isDevice()) SetBackend(nullptr);
}

}  // namespace Audio

// ---- AudioSource ----------------------------------------------------------------

void AudioSource::ResolveClip() {
    // A clip set directly wins over the path. If loading fails, clip stays null and the next Play
    // or OnEnable tries again.
    if (!clip && !m_strClip.empty()) clip = Audio::LoadClip(m_strClip);
}

// Muting sends volume 0 but leaves the voice running, so unmuting picks the sound up where it
// would have been, at the untouched volume.
float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
    AudioBackend& backend = Audio::Backend();
    // Any earlier voice ends first, even when the source turns out to be disabled or without a
    // clip, so one source never has two voices sounding.
    if (m_voice) backend.Stop(m_voice);
    m_voice = 0;
    if (!isActiveAndEnabled()) return;  // like the game expects: a disabled source stays silent
    ResolveClip();
    if (!clip) return;
    m_voice = backend.Play(clip, EffectiveVolume(), loop);
    if (!m_voice && !clip->path().empty()) {
        // A clip loaded by an earlier back end: load it again from its path.
        auto again = Audio::LoadClip(clip->path());
        // Getting the same clip back means the current back end loaded it and still could not play
        // it, for instance with no free channel, so a second attempt is skipped.
        if (again && again != clip) {
            clip = std::move(again);
            m_voice = backend.Play(clip, EffectiveVolume(), loop);
        }
    }
}

void AudioSource::Stop() {
    if (m_voice) Audio::Backend().Stop(m_voice);
    m_voice = 0;
}

// The voice number is kept, unlike in Stop, so that UnPause can continue it.
void AudioSource::Pause() {
    if (m_voice) Audio::Backend().SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
    if (m_voice) Audio::Backend().SetPaused(m_voice, false);
}

bool AudioSource::isPlaying() const {
    return m_voice && Audio::Backend().state(m_voice) == AudioBackend::State::Playing;
}

double AudioSource::time() const { return m_voice ? Audio::Backend().position(m_voice) : 0; }

// Pushes the fields to the voice on each update, so code changes volume, mute or loop simply by
// assigning them. A voice that has ended keeps its number here, and the back end ignores calls for
// it.
void AudioSource::Update() {
    if (!m_voice) return;
    AudioBackend& backend = Audio::Backend();
    backend.SetVolume(m_voice, EffectiveVolume());
    backend.SetLoop(m_voice, loop);
}

void AudioSource::OnEnable() {
    ResolveClip();
    if (playOnAwake) Play();
}

// Stop resets the voice number to 0, so a destroy that follows a disable finds nothing left to
// stop.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// The template's "clip" fills the path string, not the clip pointer; ResolveClip turns it into a
// loaded sound when the source is enabled or played.
void RegisterAudioComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::m_strClip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("spread", &AudioSource::spread)
        .Field("panStereo", &AudioSource::panStereo)
        .Field("bypassEffects", &AudioSource::bypassEffects);
}

}  // namespace lumo
