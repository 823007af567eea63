import { SETTINGS, type NotificationSound } from '../settings/registry';
import { readSetting, writeSetting } from '../settings/setting';

export const isNotificationSoundEnabled = (): boolean => readSetting(SETTINGS.notificationSoundEnabled);
export const setNotificationSoundEnabled = (enabled: boolean): void =>
  void writeSetting(SETTINGS.notificationSoundEnabled, enabled);
export const getNotificationSound = (): NotificationSound => readSetting(SETTINGS.notificationSound);
export const setNotificationSound = (sound: NotificationSound): void =>
  void writeSetting(SETTINGS.notificationSound, sound);

/** One sine tone; times in seconds from the start of the sound. */
interface Tone {
  frequency: number;
  start: number;
  end: number;
  gain: number;
  /** Exponential frequency ramps after the start: [frequency, time]. */
  sweep?: ReadonlyArray<readonly [number, number]>;
}

const TONES: Record<Exclude<NotificationSound, 'none'>, readonly Tone[]> = {
  chime: [
    { frequency: 523.25, start: 0, end: 0.3, gain: 0.25 },
    { frequency: 659.25, start: 0.15, end: 0.55, gain: 0.25 },
  ],
  bubble: [
    {
      frequency: 600,
      start: 0,
      end: 0.3,
      gain: 0.3,
      sweep: [
        [1200, 0.08],
        [800, 0.15],
      ],
    },
  ],
  bell: [
    { frequency: 830, start: 0, end: 0.8, gain: 0.2 },
    { frequency: 1660, start: 0, end: 0.4, gain: 0.08 },
    { frequency: 2490, start: 0, end: 0.2, gain: 0.03 },
  ],
};

type AudioContextClass = new () => AudioContext;

function audioContextClass(): AudioContextClass | undefined {
  const scope = globalThis as typeof globalThis & { webkitAudioContext?: AudioContextClass };
  return scope.AudioContext ?? scope.webkitAudioContext;
}

function playTone(ctx: AudioContext, t0: number, tone: Tone): void {
  const oscillator = ctx.createOscillator();
  const gain = ctx.createGain();
  oscillator.type = 'sine';
  oscillator.connect(gain);
  gain.connect(ctx.destination);

  oscillator.frequency.setValueAtTime(tone.frequency, t0 + tone.start);
  for (const [frequency, at] of tone.sweep ?? []) {
    oscillator.frequency.exponentialRampToValueAtTime(frequency, t0 + at);
  }
  gain.gain.setValueAtTime(tone.gain, t0 + tone.start);
  gain.gain.exponentialRampToValueAtTime(0.001, t0 + tone.end);

  oscillator.start(t0 + tone.start);
  oscillator.stop(t0 + tone.end);
}

function release(ctx: AudioContext): void {
  Promise.resolve()
    .then(() => ctx.close())
    .catch(() => {});
}

/** Plays `sound`, or the stored style; silent when sounds are off. Never throws. */
export function playNotificationSound(sound?: NotificationSound): void {
  let ctx: AudioContext | undefined;
  try {
    if (!isNotificationSoundEnabled()) return;
    const style = sound ?? getNotificationSound();
    // Own keys only: a name such as "constructor" is no sound.
    if (style === 'none' || !Object.hasOwn(TONES, style)) return;
    const Context = audioContextClass();
    if (!Context) return;

    ctx = new Context();
    // A context made outside a click (a timer's toast) may start suspended.
    if (ctx.state === 'suspended') ctx.resume().catch(() => {});
    const tones = TONES[style];
    const t0 = ctx.currentTime;
    for (const tone of tones) playTone(ctx, t0, tone);

    // Release the audio device once the last tone has ended.
    const lastEnd = Math.max(...tones.map((tone) => tone.end));
    const playing = ctx;
    setTimeout(() => release(playing), lastEnd * 1000 + 100);
  } catch {
    // No audio output, audio not allowed, or no Web Audio: the toast still shows.
    if (ctx) release(ctx);
  }
}
