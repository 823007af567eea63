import { useId, useState, type ChangeEvent } from 'react';
import { hexToRgba, PRESET_COLORS, rgbaToHex, toRgbaString, type RgbaColor } from './colors';

export interface ColorPickerProps {
  color: RgbaColor;
  onChange: (color: RgbaColor) => void;
  label: string;
  onReset?: () => void;
}

type Channel = 'r' | 'g' | 'b';

const CHANNELS: ReadonlyArray<{ key: Channel; label: string }> = [
  { key: 'r', label: 'R (红)' },
  { key: 'g', label: 'G (绿)' },
  { key: 'b', label: 'B (蓝)' },
];

function channelTrack(color: RgbaColor, channel: Channel): string {
  const at = (value: number) => toRgbaString({ ...color, [channel]: value, a: 1 });
  return `linear-gradient(to right, ${at(0)}, ${at(255)})`;
}

function Slider(props: {
  label: string;
  shown: string;
  min: number;
  max: number;
  value: number;
  track: string;
  onValue: (value: number) => void;
}) {
  const id = useId();
  return (
    <div>
      <div className="mb-1 flex items-center justify-between text-xs">
        <label htmlFor={id} className="font-medium text-gray-600 dark:text-gray-300">
          {props.label}
        </label>
        <span className="font-mono text-gray-500 dark:text-gray-400">{props.shown}</span>
      </div>
      <input
        id={id}
        type="range"
        min={props.min}
        max={props.max}
        step={1}
        value={props.value}
        onChange={(e: ChangeEvent<HTMLInputElement>) => props.onValue(Number(e.target.value))}
        className="color-slider h-2 w-full cursor-pointer appearance-none rounded-full"
        style={{ background: props.track }}
      />
    </div>
  );
}

export function ColorPicker({ color, onChange, label, onReset }: ColorPickerProps) {
  const [open, setOpen] = useState(false);
  const hex = rgbaToHex(color);
  const opacityPercent = Math.round(color.a * 100);

  return (
    <div className="overflow-hidden rounded-xl border border-gray-200 bg-white/60 dark:border-gray-700 dark:bg-gray-800/60">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
        className="flex w-full items-center gap-3 p-3 text-left hover:bg-gray-50 dark:hover:bg-gray-700/50"
      >
        <span
          aria-hidden="true"
          className="h-10 w-10 shrink-0 rounded-lg border border-black/10 shadow-inner dark:border-white/10"
          style={{ backgroundColor: toRgbaString(color) }}
        />
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-medium text-gray-800 dark:text-gray-100">{label}</span>
          <span className="block truncate font-mono text-xs text-gray-500 dark:text-gray-400">
            {toRgbaString(color)}
          </span>
        </span>
        <svg
          aria-hidden="true"
          viewBox="0 0 24 24"
          className={`h-5 w-5 shrink-0 text-gray-400 transition-transform duration-200 ${open ? 'rotate-180' : ''}`}
          fill="none"
          stroke="currentColor"
          strokeWidth={2}
          strokeLinecap="round"
          strokeLinejoin="round"
        >
          <path d="m6 9 6 6 6-6" />
        </svg>
      </button>

      {open && (
        <div className="flex flex-col gap-4 border-t border-gray-200 p-4 dark:border-gray-700">
          <div>
            <p className="mb-2 text-xs font-semibold text-gray-600 dark:text-gray-300">预设颜色</p>
            <div className="flex flex-wrap gap-2">
              {PRESET_COLORS.map((preset) => {
                const selected = hex.toLowerCase() === preset.value.toLowerCase();
                return (
                  <button
                    key={preset.value}
                    type="button"
                    title={preset.name}
                    aria-label={preset.name}
                    aria-pressed={selected}
                    onClick={() => onChange(hexToRgba(preset.value, color.a))}
                    className={`h-7 w-7 rounded-md border-2 ${
                      selected
                        ? 'scale-110 border-gray-900 dark:border-white'
                        : 'border-black/10 hover:scale-105 dark:border-white/10'
                    }`}
                    style={{ backgroundColor: preset.value }}
                  />
                );
              })}
            </div>
          </div>

          <div>
            <p className="mb-2 text-xs font-semibold text-gray-600 dark:text-gray-300">HEX 颜色值</p>
            <div className="flex items-center gap-3">
              <input
                type="color"
                aria-label="HEX 颜色值"
                value={hex}
                onChange={(e) => onChange(hexToRgba(e.target.value, color.a))}
                className="h-9 w-14 cursor-pointer rounded-md border border-gray-200 bg-transparent dark:border-gray-600"
              />
              <span className="font-mono text-sm text-gray-700 dark:text-gray-200">{hex}</span>
            </div>
          </div>

          <div className="flex flex-col gap-3">
            {CHANNELS.map(({ key, label: channelLabel }) => (
              <Slider
                key={key}
                label={channelLabel}
                shown={String(color[key])}
                min={0}
                max={255}
                value={color[key]}
                track={channelTrack(color, key)}
                onValue={(value) => onChange({ ...color, [key]: value })}
              />
            ))}
            <Slider
              label="A (透明度)"
              shown={`${opacityPercent}%`}
              min={0}
              max={100}
              value={opacityPercent}
              track={`linear-gradient(to right, ${toRgbaString({ ...color, a: 0 })}, ${toRgbaString({ ...color, a: 1 })})`}
              onValue={(value) => onChange({ ...color, a: value / 100 })}
            />
          </div>

          {onReset && (
            <button
              type="button"
              onClick={onReset}
              className="w-full rounded-lg border border-gray-200 py-2 text-sm font-medium text-gray-700 hover:bg-gray-100 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-700"
            >
              重置此颜色
            </button>
          )}
        </div>
      )}
    </div>
  );
}
