// WebKit works out a ::before and an ::after style for every element a universal rule gives them,
// drawn or not; Tailwind's reset list does, which doubles the style work of every card the page
// adds. The page's one generated box (the placeholders' shimmer) has no margin, padding or border
// to reset, so the reset keeps to the elements themselves.
interface RuleNode {
  selectors: string[];
}

const GENERATED = /^::?(before|after)$/;

export const elementOnlyReset = {
  postcssPlugin: 'element-only-reset',
  Rule(rule: RuleNode) {
    if (!rule.selectors.includes('*')) return;
    const kept = rule.selectors.filter((selector) => !GENERATED.test(selector));
    if (kept.length !== rule.selectors.length) rule.selectors = kept;
  },
};
