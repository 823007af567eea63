import { cva, type VariantProps } from 'class-variance-authority';
import type { HTMLAttributes } from 'react';
import { cn } from './cn';

const badgeVariants = cva('inline-flex items-center gap-1 rounded-full px-2.5 py-0.5 text-xs font-medium', {
  variants: {
    tone: {
      neutral: 'bg-gray-100 text-gray-700 dark:bg-gray-700 dark:text-gray-200',
      blue: 'bg-blue-100 text-blue-700 dark:bg-blue-500/20 dark:text-blue-300',
      green: 'bg-emerald-100 text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300',
      amber: 'bg-amber-100 text-amber-800 dark:bg-amber-500/20 dark:text-amber-300',
      red: 'bg-red-100 text-red-700 dark:bg-red-500/20 dark:text-red-300',
    },
  },
  defaultVariants: { tone: 'neutral' },
});

export function badgeClass(variants: VariantProps<typeof badgeVariants> = {}, className?: string): string {
  return cn(badgeVariants(variants), className);
}

export interface BadgeProps extends HTMLAttributes<HTMLSpanElement>, VariantProps<typeof badgeVariants> {}

export function Badge({ tone, className, ...props }: BadgeProps) {
  return <span className={badgeClass({ tone }, className)} {...props} />;
}
