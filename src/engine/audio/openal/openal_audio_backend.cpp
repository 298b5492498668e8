/*
 * Plays voices through OpenAL, giving each VoiceId its own device source, or a voice in an inner
 * NullAudioBackend when no source can be had. Per-voice calls share one path: look up the id,
 * ignore an unknown one, pass to the null backend if the source is 0, and otherwise talk to the
 * device. A clip's samples are uploaded to a device buffer on first play and then released from
 * the clip. A clip whose samples aren't ready leaves its voice waiting until Update starts it, so
 * Update has to be called regularly.
 */
#include "engine/audio/openal/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/core/log.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

// Judges by environment variables and file system entries alone, so the answer comes before the
// library opens anything.
bool HasPlaybackDevice() {
  // With an error_code, a missing path makes exists return false and gives directory_iterator an
  // empty range instead of throwing.
  std::error_code ec;
  // A sound server of the desktop session.
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    if (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec)) {
      return true;
    }
  }
  // Or a sound card: ALSA playback devices are named pcmC<card>D<device>p.
  for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
    std::string name = entry.path().filename().string();
    // rfind at position 0 tests only the start of the name: pcmC0D0p matches, while the capture
    // device pcmC0D0c fails on its last letter.
    if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
  }
  return fs::exists("/dev/dsp", ec);
}

}  // namespace

struct OpenAlAudioBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  struct Voice {
    ALuint source = 0;       // 0: no device source; the voice lives in `spare`
    VoiceId spareVoice = 0;  // its voice in `spare`
    // This strong reference keeps the clip's entry in `buffers` from expiring while the source may
    // still use that buffer.
    AudioClipPtr clip;
    // The last values sent to the device. The defaults equal those of a new OpenAL source, so
    // SetParameters can skip values that haven't changed.
    float volume = 1, pitch = 1;
    bool loop = false;
    // Started before its clip's samples were made: it plays as soon as they are.
    bool waiting = false, waitingPaused = false;
    float waitingOffset = 0;
  };
  std::unordered_map<VoiceId, Voice> voices;
  VoiceId nextVoice = 1;
  struct Buffer {
    ALuint id = 0;
    // Weak, so the cache doesn't keep a clip alive; its expiry tells CollectBuffers that the
    // buffer can go.
    std::weak_ptr<AudioClip> clip;
  };
  std::unordered_map<uint32_t, Buffer> buffers;
  // Holds the voices that got no device source. It needs Update to advance its time.
  NullAudioBackend spare;
  bool warnedSources = false, warnedFormat = false;
  long updates = 0;

  Voice* Find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }
  const Voice* Find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }
  // Starts from AL_INITIAL, so a failed query reads as neither playing nor paused.
  ALint State(const Voice& v) const {
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state;
  }
  /// The device buffer of a clip, uploaded on first use; 0 for a clip it cannot play.
  ALuint BufferOf(const AudioClipPtr& clip) {
    auto it = buffers.find(clip->Serial());
    if (it != buffers.end()) return it->second.id;
    ALenum format = clip->Channels() == 1 ? AL_FORMAT_MONO16 : clip->Channels() == 2 ? AL_FORMAT_STEREO16 : 0;
    if (format == 0 || clip->Samples().empty() || clip->SampleRate() <= 0) {
      if (!warnedFormat) Log::Warning("sound clip \"" + clip->Name() + "\" has a layout the device cannot play");
      warnedFormat = true;
      return 0;
    }
    ALuint id = 0;
    // OpenAL keeps an error until it is read, so an old one is cleared here to make the check
    // below speak for this upload only.
    alGetError();
    alGenBuffers(1, &id);
    // The size is in bytes: 1000 samples are passed as 2000.
    alBufferData(id, format, clip->Samples().data(), static_cast<ALsizei>(clip->Samples().size() * sizeof(int16_t)),
                 clip->SampleRate());
    // Nothing is cached after a failure, so a later call for the same clip tries the upload again.
    if (alGetError() != AL_NO_ERROR) {
      if (id) alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip->Serial()] = Buffer{id, clip};
    clip->ReleaseSamples();  // the device has its own copy
    return id;
  }
  /// Starts the clip on the voice's device source at the offset.
  void Start(Voice& v, const AudioClipPtr& clip, float offset) {
    ALuint buffer = BufferOf(clip);
    if (!buffer) return;
    if (v.clip != clip || v.waiting) {
      // OpenAL refuses a new buffer on a playing or paused source; Play has stopped the source
      // before this point.
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      v.clip = clip;
    }
    v.waiting = false;
    // An offset set on a stopped source takes effect at the next play, so it comes before
    // alSourcePlay.
    alSourcef(v.source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip->Length()));
    alSourcePlay(v.source);
  }
  /// Frees the buffers of clips that no longer exist (no voice holds them).
  void CollectBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      // OpenAL can't delete a buffer that is attached to a source. An expired clip has no voice
      // holding it, so no source has its buffer.
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

OpenAlAudioBackend::OpenAlAudioBackend() : impl(std::make_unique<Impl>()) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Without a context nothing was opened, and the al calls below would have nothing to act on.
  if (!impl->context) return;
  for (auto& [id, v] : impl->voices) {
    if (v.source) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
  }
  impl->voices.clear();
  // Buffers go after the sources, which would otherwise still have them attached; the context and
  // then the device go last.
  for (auto& [serial, b] : impl->buffers)
    alDeleteBuffers(1, &b.id);
  impl->buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl->context);
  alcCloseDevice(impl->device);
}

bool OpenAlAudioBackend::ChooseNullDriverIfNoDevice() {
  if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers && *drivers) return false;
  if (HasPlaybackDevice()) return false;
  // An empty ALSOFT_DRIVERS counts as unset above, so the overwrite flag of 1 is needed to replace
  // it.
  setenv("ALSOFT_DRIVERS", "null", 1);
  return true;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context may exist and still have failed to become current, so it is destroyed before its
    // device is closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "the sound device refused a context";
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
  backend->impl->device = device;
  backend->impl->context = context;
  alListener3f(AL_POSITION, 0, 0, 0);
  alListenerf(AL_GAIN, 1.0f);
  return backend;
}

std::string OpenAlAudioBackend::DeviceName() const {
  const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

VoiceId OpenAlAudioBackend::CreateVoice() {
  Impl::Voice v;
  alGetError();
  alGenSources(1, &v.source);
  // The error is how the device reports that it has run out of sources. The caller still gets a
  // valid id and can't tell the difference.
  if (alGetError() != AL_NO_ERROR) {
    v.source = 0;
    if (!impl->warnedSources) Log::Warning("the sound device plays no more voices at once; extra voices are silent");
    impl->warnedSources = true;
    v.spareVoice = impl->spare.CreateVoice();
  } else {
    // Game sounds are not placed in space: every source sits on the listener.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
  }
  VoiceId id = impl->nextVoice++;
  impl->voices.emplace(id, std::move(v));
  return id;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (v->source) {
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
  } else {
    impl->spare.DestroyVoice(v->spareVoice);
  }
  // `v` points into this map, so the erase comes last.
  impl->voices.erase(voice);
}

// Restarts the voice at the offset even if it is already playing; a null clip silences it and
// detaches its buffer.
void OpenAlAudioBackend::Play(VoiceId voice, const AudioClipPtr& clip, float offset) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (!v->source) {
    impl->spare.Play(v->spareVoice, clip, offset);
    return;
  }
  alSourceStop(v->source);
  v->waiting = false;
  if (!clip) {
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip.reset();
    return;
  }
  // An uploaded clip no longer needs its samples, so an entry in `buffers` is enough to start it
  // at once.
  if (!impl->buffers.count(clip->Serial()) && !clip->SamplesReady()) {
    // Its samples are still being made on the sound worker: no frame waits for them.
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip = clip;
    v->waiting = true;
    v->waitingPaused = false;
    v->waitingOffset = offset;
    return;
  }
  impl->Start(*v, clip, offset);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (!v->source) return impl->spare.Pause(v->spareVoice);
  if (v->waiting) {
    v->waitingPaused = true;
  } else if (impl->State(*v) == AL_PLAYING) {
    alSourcePause(v->source);
  }
}

void OpenAlAudioBackend::Resume(VoiceId voice) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (!v->source) return impl->spare.Resume(v->spareVoice);
  if (v->waiting) {
    v->waitingPaused = false;
  } else if (impl->State(*v) == AL_PAUSED) {
    alSourcePlay(v->source);
  }
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (!v->source) return impl->spare.Stop(v->spareVoice);
  v->waiting = false;
  alSourceStop(v->source);
  // Rewinding puts the source back at offset 0 with its buffer still attached.
  alSourceRewind(v->source);
}

void OpenAlAudioBackend::SetParameters(VoiceId voice, float volume, float pitch, bool loop) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (!v->source) return impl->spare.SetParameters(v->spareVoice, volume, pitch, loop);
  // Clamping comes before the comparison, so the clamped value is what gets remembered: asking for
  // volume 1.5 twice sends 1 at most once.
  volume = std::clamp(volume, 0.0f, 1.0f);
  pitch = std::clamp(pitch, 0.01f, 3.0f);
  if (volume != v->volume) alSourcef(v->source, AL_GAIN, volume);
  if (pitch != v->pitch) alSourcef(v->source, AL_PITCH, pitch);
  if (loop != v->loop) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  v->volume = volume;
  v->pitch = pitch;
  v->loop = loop;
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
  const Impl::Voice* v = impl->Find(voice);
  if (!v) return false;
  if (!v->source) return impl->spare.IsPlaying(v->spareVoice);
  // A waiting voice counts as playing unless paused, so a caller doesn't take it for an ended
  // sound before it has begun.
  if (v->waiting) return !v->waitingPaused;
  return impl->State(*v) == AL_PLAYING;
}

bool OpenAlAudioBackend::IsPaused(VoiceId voice) const {
  const Impl::Voice* v = impl->Find(voice);
  if (!v) return false;
  if (!v->source) return impl->spare.IsPaused(v->spareVoice);
  if (v->waiting) return v->waitingPaused;
  return impl->State(*v) == AL_PAUSED;
}

float OpenAlAudioBackend::Position(VoiceId voice) const {
  const Impl::Voice* v = impl->Find(voice);
  if (!v) return 0;
  if (!v->source) return impl->spare.Position(v->spareVoice);
  if (v->waiting) return v->waitingOffset;
  float seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioBackend::SetPosition(VoiceId voice, float seconds) {
  Impl::Voice* v = impl->Find(voice);
  if (!v) return;
  if (!v->source) return impl->spare.SetPosition(v->spareVoice, seconds);
  // Without a clip the length is 0, so any position becomes 0.
  float length = v->clip ? v->clip->Length() : 0.0f;
  if (v->waiting) {
    v->waitingOffset = std::clamp(seconds, 0.0f, length);
    return;
  }
  alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, length));
}

void OpenAlAudioBackend::SetMasterVolume(float volume) {
  // Listener gain scales the whole output, which leaves the per-voice gains as SetParameters set
  // them.
  alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  impl->spare.SetMasterVolume(volume);
}

void OpenAlAudioBackend::Update(float dt) {
  // Device sources keep their own time; only the null backend's voices need dt.
  impl->spare.Update(dt);
  for (auto& [id, v] : impl->voices) {
    if (!v.waiting || !v.clip->SamplesReady()) continue;
    impl->Start(v, v.clip, v.waitingOffset);
    // Start leaves the source playing, so a voice paused while it waited is paused again straight
    // away.
    if (v.waitingPaused) alSourcePause(v.source);
  }
  // Every 300th call collects buffers, about every 5 seconds at 60 updates a second.
  if (++impl->updates % 300 == 0) impl->CollectBuffers();
}

float OpenAlAudioBackend::Volume(VoiceId voice) const {
  const Impl::Voice* v = impl->Find(voice);
  if (!v) return 0;
  if (!v->source) return impl->spare.Volume(v->spareVoice);
  // Asks the device instead of returning the remembered value, so a value the device refused would
  // show.
  float gain = 0;
  alGetSourcef(v->source, AL_GAIN, &gain);
  return gain;
}

float OpenAlAudioBackend::Pitch(VoiceId voice) const {
  const Impl::Voice* v = impl->Find(voice);
  if (!v) return 0;
  if (!v->source) return impl->spare.Pitch(v->spareVoice);
  float pitch = 0;
  alGetSourcef(v->source, AL_PITCH, &pitch);
  return pitch;
}

// Counts buffers of vanished clips too, until the next collection.
size_t OpenAlAudioBackend::BufferCount() const { return impl->buffers.size(); }

size_t OpenAlAudioBackend::SourceCount() const {
  return static_cast<size_t>(std::count_if(impl->voices.begin(), impl->voices.end(),
                                           [](const auto& entry) { return entry.second.source != 0; }));
}

}  // namespace mr
