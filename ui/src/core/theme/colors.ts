export interface RgbaColor {
  r: number;
  g: number;
  b: number;
  /** Opacity from 0 to 1. */
  a: number;
}

export const COLOR_REGION_NAMES = [
  'primary',
  'secondary',
  'header',
  'sidebar',
  'background',
  'text',
  'accent',
] as const;

export type ColorRegionName = (typeof COLOR_REGION_NAMES)[number];

export type ColorRegions = Record<ColorRegionName, RgbaColor>;

export const LIGHT_COLOR_REGIONS: ColorRegions = {
  primary: { r: 139, g: 92, b: 246, a: 1 },
  secondary: { r: 236, g: 72, b: 153, a: 1 },
  header: { r: 255, g: 255, b: 255, a: 0.9 },
  sidebar: { r: 255, g: 255, b: 255, a: 0.8 },
  background: { r: 249, g: 250, b: 251, a: 1 },
  text: { r: 17, g: 24, b: 39, a: 1 },
  accent: { r: 59, g: 130, b: 246, a: 1 },
};

export const DARK_COLOR_REGIONS: ColorRegions = {
  primary: { r: 139, g: 92, b: 246, a: 1 },
  secondary: { r: 236, g: 72, b: 153, a: 1 },
  header: { r: 31, g: 41, b: 55, a: 0.9 },
  sidebar: { r: 31, g: 41, b: 55, a: 0.8 },
  background: { r: 17, g: 24, b: 39, a: 1 },
  text: { r: 255, g: 255, b: 255, a: 1 },
  accent: { r: 59, g: 130, b: 246, a: 1 },
};

export function regionsFor(darkMode: boolean): ColorRegions {
  return darkMode ? DARK_COLOR_REGIONS : LIGHT_COLOR_REGIONS;
}

/** The colour picker's swatches; the name is the swatch's tooltip. */
export const PRESET_COLORS: ReadonlyArray<{ name: string; value: string }> = [
  { name: '蓝色', value: '#3b82f6' },
  { name: '紫色', value: '#8b5cf6' },
  { name: '粉色', value: '#ec4899' },
  { name: '绿色', value: '#10b981' },
  { name: '橙色', value: '#f97316' },
  { name: '红色', value: '#ef4444' },
  { name: '青色', value: '#06b6d4' },
  { name: '黄色', value: '#eab308' },
  { name: '靛蓝', value: '#6366f1' },
  { name: '白色', value: '#ffffff' },
  { name: '黑色', value: '#000000' },
  { name: '灰色', value: '#6b7280' },
];

export function toRgbaString(color: RgbaColor): string {
  return `rgba(${color.r}, ${color.g}, ${color.b}, ${color.a})`;
}

/** The badge behind the header's logo and the Monitor tab's bell. */
export function brandGradient(regions: ColorRegions): string {
  return `linear-gradient(135deg, ${toRgbaString(regions.primary)} 0%, ${toRgbaString(regions.secondary)} 100%)`;
}

const FALLBACK_COLOR: RgbaColor = { r: 139, g: 92, b: 246, a: 1 };

/** Six hex digits, "#" optional; anything else gives the default violet. */
export function hexToRgba(hex: string, alpha = 1): RgbaColor {
  const match = /^#?([0-9a-f]{6})$/i.exec(typeof hex === 'string' ? hex : '');
  if (!match) return { ...FALLBACK_COLOR };
  const value = Number.parseInt(match[1], 16);
  return { r: (value >> 16) & 0xff, g: (value >> 8) & 0xff, b: value & 0xff, a: alpha };
}

function channelHex(value: number): string {
  const clamped = Math.min(255, Math.max(0, Math.round(Number.isFinite(value) ? value : 0)));
  return clamped.toString(16).padStart(2, '0');
}

export function rgbaToHex(color: RgbaColor): string {
  return `#${channelHex(color.r)}${channelHex(color.g)}${channelHex(color.b)}`;
}

const inRange = (value: unknown, max: number) => typeof value === 'number' && value >= 0 && value <= max;

/** Channels 0 to 255 and an opacity 0 to 1; anything else is no colour the picker can show. */
export function isRgbaColor(value: unknown): value is RgbaColor {
  if (typeof value !== 'object' || value === null) return false;
  const c = value as Record<string, unknown>;
  return inRange(c.r, 255) && inRange(c.g, 255) && inRange(c.b, 255) && inRange(c.a, 1);
}
