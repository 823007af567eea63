import { cn } from './cn';

type VariantTable = Record<string, Record<string, string>>;

type Choice<V extends VariantTable> = { [K in keyof V]?: keyof V[K] };

/**
 * Class names from a base and named variant tables, in the manner of cva:
 * `variants('px-3', { size: { sm: 'h-8', md: 'h-10' } }, { size: 'md' })({ size: 'sm' })`.
 */
export function variants<V extends VariantTable>(base: string, table: V, defaults: Required<Choice<V>>) {
  return (choice: Choice<V> = {}, extra?: string): string =>
    cn(
      base,
      ...Object.keys(table).map((name) => {
        const picked = (choice[name] ?? defaults[name]) as string;
        return table[name][picked];
      }),
      extra,
    );
}
