import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { NotificationSound } from '../settings/registry';
import { playNotificationSound } from './notification-sound';

type Call = [string, ...number[]];

class FakeParam {
  calls: Call[] = [];
  setValueAtTime(v: number, t: number) {
    this.calls.push(['set', v, t]);
  }
  exponentialRampToValueAtTime(v: number, t: number) {
    this.calls.push(['exp', v, t]);
  }
}

class FakeOscillator {
  type = '';
  frequency = new FakeParam();
  started = -1;
  stopped = -1;
  connect() {}
  start(t: number) {
    this.started = t;
  }
  stop(t: number) {
    this.stopped = t;
  }
}

class FakeGain {
  gain = new FakeParam();
  connect() {}
}

let contexts: FakeAudioContext[] = [];

class FakeAudioContext {
  currentTime = 10;
  destination = {};
  oscillators: FakeOscillator[] = [];
  gains: FakeGain[] = [];
  closed = false;
  constructor() {
    contexts.push(this);
  }
  createOscillator() {
    const o = new FakeOscillator();
    this.oscillators.push(o);
    return o;
  }
  createGain() {
    const g = new FakeGain();
    this.gains.push(g);
    return g;
  }
  close() {
    this.closed = true;
    return Promise.resolve();
  }
}

const startFrequencies = () => contexts.flatMap((c) => c.oscillators.map((o) => o.frequency.calls[0][1]));

beforeEach(() => {
  localStorage.clear();
  contexts = [];
  vi.stubGlobal('AudioContext', FakeAudioContext);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('playNotificationSound', () => {
  const CHIME = [523.25, 659.25];
  const BUBBLE = [600];
  const BELL = [830, 1660, 2490];

  it.each<[string | null, string | null, NotificationSound | undefined, number[]]>([
    [null, null, undefined, BUBBLE],
    [null, 'chime', undefined, CHIME],
    [null, 'bell', undefined, BELL],
    [null, 'trumpet', undefined, BUBBLE],
    [null, 'none', undefined, []],
    [null, 'none', 'bell', BELL],
    [null, 'chime', 'bubble', BUBBLE],
    ['false', null, undefined, []],
    ['false', 'chime', 'bell', []],
    ['true', 'chime', undefined, CHIME],
  ])('enabled=%s stored=%s argument=%s plays %j', (enabled, stored, argument, frequencies) => {
    if (enabled !== null) localStorage.setItem('notificationSoundEnabled', enabled);
    if (stored !== null) localStorage.setItem('notificationSound', stored);
    playNotificationSound(argument);
    expect(startFrequencies()).toEqual(frequencies);
    expect(contexts.length).toBe(frequencies.length ? 1 : 0);
  });

  it('schedules the chime as two overlapping fading tones', () => {
    playNotificationSound('chime');
    const [ctx] = contexts;
    expect(ctx.oscillators.map((o) => [o.type, o.started, o.stopped])).toEqual([
      ['sine', 10, 10.3],
      ['sine', 10.15, 10.55],
    ]);
    expect(ctx.gains.map((g) => g.gain.calls)).toEqual([
      [
        ['set', 0.25, 10],
        ['exp', 0.001, 10.3],
      ],
      [
        ['set', 0.25, 10.15],
        ['exp', 0.001, 10.55],
      ],
    ]);
  });

  it('sweeps the bubble up and down', () => {
    playNotificationSound('bubble');
    const [osc] = contexts[0].oscillators;
    expect(osc.frequency.calls).toEqual([
      ['set', 600, 10],
      ['exp', 1200, 10.08],
      ['exp', 800, 10.15],
    ]);
    expect(contexts[0].gains[0].gain.calls).toEqual([
      ['set', 0.3, 10],
      ['exp', 0.001, 10.3],
    ]);
    expect([osc.started, osc.stopped]).toEqual([10, 10.3]);
  });

  it('rings the bell with three partials of their own length', () => {
    playNotificationSound('bell');
    const ctx = contexts[0];
    expect(ctx.oscillators.map((o) => [o.started, o.stopped])).toEqual([
      [10, 10.8],
      [10, 10.4],
      [10, 10.2],
    ]);
    expect(ctx.gains.map((g) => g.gain.calls[0][1])).toEqual([0.2, 0.08, 0.03]);
  });

  it('releases the audio context once the sound has ended', async () => {
    vi.useFakeTimers();
    playNotificationSound('bell');
    expect(contexts[0].closed).toBe(false);
    await vi.advanceTimersByTimeAsync(1000);
    expect(contexts[0].closed).toBe(true);
  });

  it('stays silent without Web Audio', () => {
    vi.stubGlobal('AudioContext', undefined);
    expect(() => playNotificationSound('chime')).not.toThrow();
  });

  it('wakes a context that starts suspended', () => {
    const resume = vi.fn(() => Promise.reject(new DOMException('no gesture', 'NotAllowedError')));
    vi.stubGlobal(
      'AudioContext',
      class extends FakeAudioContext {
        state = 'suspended';
        resume = resume;
      },
    );
    expect(() => playNotificationSound('bell')).not.toThrow();
    expect(resume).toHaveBeenCalledOnce();
    expect(startFrequencies()).toEqual(BELL);
  });

  it('releases the audio context when a tone cannot be scheduled', async () => {
    vi.stubGlobal(
      'AudioContext',
      class extends FakeAudioContext {
        createOscillator(): FakeOscillator {
          throw new DOMException('suspended', 'InvalidStateError');
        }
      },
    );
    expect(() => playNotificationSound('chime')).not.toThrow();
    await Promise.resolve();
    expect(contexts[0].closed).toBe(true);
  });

  it.each(['constructor', 'toString', '__proto__'])('plays nothing for the name %s', (name) => {
    expect(() => playNotificationSound(name as NotificationSound)).not.toThrow();
    expect(contexts).toEqual([]);
  });

  it('swallows a failing audio output', () => {
    vi.stubGlobal(
      'AudioContext',
      class {
        constructor() {
          throw new DOMException('no device', 'NotAllowedError');
        }
      },
    );
    expect(() => playNotificationSound('chime')).not.toThrow();
  });
});
