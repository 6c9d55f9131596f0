/*
 * Feeds a spectrum analyser from a loopback capture of the default output device, run on a thread
 * of its own, and serves its FFT to callers under one process-wide lock. InitBassSpect creates the
 * analyser and starts a source, either the set factory's or a WASAPI loopback. CloseBassSpect
 * stops that source before freeing the analyser, since the source writes into it. The loopback
 * thread owns COM and every audio interface: it reports through a promise whether opening worked,
 * then polls packets every 10 ms, pushing silence when the device goes quiet, until a stop is
 * asked or the device fails.
 */
#include "shared/win/KBass.h"

#include "base/KDebug.h"

#include <algorithm>
#include <atomic>
#include <audioclient.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <mmdeviceapi.h>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <windows.h>

namespace Win::KBass {

namespace {

// Deleters that let unique_ptr release a COM interface or free task-allocated memory, so every
// early return in the opening code drops what was already obtained.
template <typename T> struct ComRelease {
    void operator()(T* object) const { object->Release(); }
};
template <typename T> using ComPtr = std::unique_ptr<T, ComRelease<T>>;

struct CoTaskMemDelete {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

// A one-second shared buffer; polling every 10 ms drains it long before it fills.
constexpr REFERENCE_TIME kBufferDuration = 10'000'000; // 1 s, in 100 ns units
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// Loopback delivers nothing while nothing plays; after this long the spectrum falls to zero.
constexpr auto kSilenceAfter = std::chrono::milliseconds(100);

void logFailure(const char* call, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "KBass: %s failed, 0x%08lX", call, static_cast<unsigned long>(result));
    KDebug::klog(text);
}

// The format tag of a plain or extensible format; an extensible sub-format GUID starts with it.
WORD formatTagOf(const WAVEFORMATEX& format) {
    // 22 is the size of the extension WAVEFORMATEXTENSIBLE adds, so the cast reads a sub-format
    // only when one is there.
    if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && format.cbSize >= 22)
        return static_cast<WORD>(reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format).SubFormat.Data1);
    return format.wFormatTag;
}

// Maps the tag and sample width to a layout the analyser reads. Any other pair gives nullopt, and
// startCapture refuses that format.
std::optional<Audio::SampleFormat> sampleFormatOf(const WAVEFORMATEX& format) {
    const WORD tag = formatTagOf(format);
    if (tag == WAVE_FORMAT_IEEE_FLOAT && format.wBitsPerSample == 32)
        return Audio::SampleFormat::Float32;
    if (tag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16)
        return Audio::SampleFormat::Pcm16;
    if (tag == WAVE_FORMAT_PCM && format.wBitsPerSample == 32)
        return Audio::SampleFormat::Pcm32; // also 24 valid bits in a 32-bit container
    return std::nullopt;
}

// Two 32-bit float channels make 8 bytes per frame, so at 48000 Hz nAvgBytesPerSec is 384000.
WAVEFORMATEX stereoFloat(DWORD rate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = 2;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 32;
    format.nBlockAlign = 2 * sizeof(float);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// A fresh client per attempt: one whose Initialize failed cannot be initialised again.
ComPtr<IAudioClient> activateDefaultOutput() {
    // Each object is wrapped as soon as it is obtained, so the enumerator and device are released
    // on every return and only the client passes to the caller.
    IMMDeviceEnumerator* enumerator = nullptr;
    HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                      __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator));
    if (FAILED(result)) {
        logFailure("CoCreateInstance(MMDeviceEnumerator)", result);
        return nullptr;
    }
    const ComPtr<IMMDeviceEnumerator> enumeratorOwner(enumerator);
    IMMDevice* device = nullptr;
    result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    if (FAILED(result)) {
        logFailure("GetDefaultAudioEndpoint", result);
        return nullptr;
    }
    const ComPtr<IMMDevice> deviceOwner(device);
    IAudioClient* client = nullptr;
    result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client));
    if (FAILED(result)) {
        logFailure("IMMDevice::Activate", result);
        return nullptr;
    }
    return ComPtr<IAudioClient>(client);
}

// One running loopback stream: the client, its reader and the sample layout push needs. lastPacket
// times the quiet stretches.
struct Capture {
    ComPtr<IAudioClient> client;
    ComPtr<IAudioCaptureClient> reader;
    Audio::SampleFormat format;
    int channels;
    DWORD rate;
    std::chrono::steady_clock::time_point lastPacket = std::chrono::steady_clock::now();
};

std::optional<Capture> startCapture(ComPtr<IAudioClient> client, const WAVEFORMATEX& format,
                                    DWORD extraFlags) {
    const std::optional<Audio::SampleFormat> sampleFormat = sampleFormatOf(format);
    if (!sampleFormat)
        return std::nullopt;
    // Loopback in shared mode captures what the default output plays. On failure the client, taken
    // by value, is released as the function returns.
    HRESULT result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_LOOPBACK | extraFlags,
                                        kBufferDuration, 0, &format, nullptr);
    if (FAILED(result)) {
        logFailure("IAudioClient::Initialize", result);
        return std::nullopt;
    }
    IAudioCaptureClient* reader = nullptr;
    result = client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(&reader));
    if (FAILED(result)) {
        logFailure("IAudioClient::GetService", result);
        return std::nullopt;
    }
    // The channel count and rate are copied because the mix format they may come from is freed
    // when openLoopback returns.
    Capture capture{std::move(client), ComPtr<IAudioCaptureClient>(reader), *sampleFormat, format.nChannels,
                    format.nSamplesPerSec};
    result = capture.client->Start();
    if (FAILED(result)) {
        logFailure("IAudioClient::Start", result);
        return std::nullopt;
    }
    return capture;
}

// The device's own format first; then once more as two float channels at its rate, converted by
// the audio engine.
std::optional<Capture> openLoopback() {
    ComPtr<IAudioClient> client = activateDefaultOutput();
    if (!client)
        return std::nullopt;
    WAVEFORMATEX* rawMixFormat = nullptr;
    const HRESULT result = client->GetMixFormat(&rawMixFormat);
    if (FAILED(result)) {
        logFailure("IAudioClient::GetMixFormat", result);
        return std::nullopt;
    }
    const std::unique_ptr<WAVEFORMATEX, CoTaskMemDelete> mixFormat(rawMixFormat);
    if (std::optional<Capture> capture = startCapture(std::move(client), *mixFormat, 0))
        return capture;
    // The first client was moved into the failed attempt and released there, so a new one is
    // activated for the retry.
    client = activateDefaultOutput();
    if (!client)
        return std::nullopt;
    return startCapture(std::move(client), stereoFloat(mixFormat->nSamplesPerSec),
                        AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY);
}

// Moves every packet the device holds into the spectrum; false when the device is gone.
bool drainPackets(Capture& capture, Audio::AudioAnalyzer& sink) {
    // Reads until the device reports no pending packet, releasing each packet after handing it on.
    // Any failed call ends the capture.
    for (;;) {
        UINT32 packetFrames = 0;
        if (FAILED(capture.reader->GetNextPacketSize(&packetFrames)))
            return false;
        if (packetFrames == 0)
            return true;
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        if (FAILED(capture.reader->GetBuffer(&data, &frames, &flags, nullptr, nullptr)))
            return false;
        // A packet flagged silent is passed on as its count of zero frames; its data is not read.
        if (flags & AUDCLNT_BUFFERFLAGS_SILENT)
            sink.pushSilence(frames);
        else
            sink.push(data, frames, capture.channels, capture.format);
        capture.reader->ReleaseBuffer(frames);
        capture.lastPacket = std::chrono::steady_clock::now();
    }
}

// Stands in the silence for a quiet stretch, so the last sound does not stay on screen.
void fillQuietStretch(Capture& capture, Audio::AudioAnalyzer& sink) {
    // At 48000 Hz after 150 ms without a packet, 48000 * 150 / 1000 = 7200 frames of silence are
    // pushed. Resetting the clock afterwards makes the next call count only newer quiet.
    const auto now = std::chrono::steady_clock::now();
    const auto quiet = now - capture.lastPacket;
    if (quiet < kSilenceAfter)
        return;
    const auto quietMs = std::chrono::duration_cast<std::chrono::milliseconds>(quiet).count();
    sink.pushSilence(static_cast<std::size_t>(capture.rate) * quietMs / 1000);
    capture.lastPacket = now;
}

class LoopbackSource final : public Audio::SampleSource {
public:
    explicit LoopbackSource(Audio::AudioAnalyzer& sink) : m_sink(sink) {}
    ~LoopbackSource() override { stop(); }

    // A start while a thread runs returns true at once. Otherwise start blocks until the thread
    // reports whether the stream opened; on failure that thread is already ending and is joined,
    // so start can be tried again.
    bool start() override {
        if (m_thread.joinable())
            return true;
        m_stopping = false;
        std::promise<bool> opened;
        std::future<bool> result = opened.get_future();
        m_thread = std::thread([this, opened = std::move(opened)]() mutable { run(opened); });
        if (result.get())
            return true;
        m_thread.join();
        return false;
    }

    // The capture loop sees the flag before its next poll. join then waits for the stream to stop
    // and COM to close on that thread.
    void stop() override {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // Capture thread: COM and every audio interface live and die here.
    void run(std::promise<bool>& opened) {
        // A failed COM set-up still reports false through the promise, so start never waits in
        // vain.
        const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        std::optional<Capture> capture = comReady ? openLoopback() : std::nullopt;
        // Set before the loop so start returns as soon as opening is settled. opened refers to the
        // lambda's own promise, which lives as long as this thread.
        opened.set_value(capture.has_value());
        if (capture) {
            while (!m_stopping && drainPackets(*capture, m_sink)) {
                fillQuietStretch(*capture, m_sink);
                std::this_thread::sleep_for(kPollInterval);
            }
            // The client is stopped and both interfaces released before CoUninitialize, all on
            // this same thread.
            capture->client->Stop();
            capture.reset();
        }
        if (comReady)
            CoUninitialize();
    }

    Audio::AudioAnalyzer& m_sink; // not owned; outlives the source
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

struct State {
    std::mutex mutex;
    SampleSourceFactory factory;
    std::unique_ptr<Audio::AudioAnalyzer> spectrum;
    std::unique_ptr<Audio::SampleSource> source; // set while capturing; stops before the spectrum goes
};

// A function-local static, created on first use; every entry point below takes its mutex.
State& state() {
    static State instance;
    return instance;
}

} // namespace

void InitBassSpect() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.source)
        return; // a second start would only disturb the running capture
    // The analyser is created only on the first init after start-up or a close. A failed start
    // therefore leaves it in place, and GetFFT keeps reading it.
    if (!IsBassInited) {
        s.spectrum = std::make_unique<Audio::AudioAnalyzer>();
        IsBassInited = true;
    }
    std::unique_ptr<Audio::SampleSource> source =
        s.factory ? s.factory(*s.spectrum) : MakeLoopbackSource(*s.spectrum);
    if (source && source->start())
        s.source = std::move(source);
}

void CloseBassSpect() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The source is stopped and freed before the analyser because its thread pushes into that
    // analyser.
    if (s.source) {
        s.source->stop();
        s.source.reset();
    }
    s.spectrum.reset();
    IsBassInited = false;
}

// Starts again with a fresh analyser and source, and the source opens whatever device is the
// default output by then.
void ReloadBassSpect() {
    CloseBassSpect();
    InitBassSpect();
}

void GetFFT(float* buffer, int lastIndex, int fftSize) {
    // Without an analyser, the buffer's lastIndex + 1 entries from 0 through lastIndex are set to
    // zero.
    if (!buffer || lastIndex < 0)
        return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.spectrum)
        s.spectrum->readFft(buffer, lastIndex, fftSize);
    else
        std::fill(buffer, buffer + lastIndex + 1, 0.0f);
}

bool IsBassCapturing() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.source != nullptr;
}

// Takes effect at the next InitBassSpect; a running source keeps going as it is.
void SetSampleSourceFactory(SampleSourceFactory factory) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.factory = std::move(factory);
}

std::unique_ptr<Audio::SampleSource> MakeLoopbackSource(Audio::AudioAnalyzer& sink) {
    return std::make_unique<LoopbackSource>(sink);
}

} // namespace Win::KBass
