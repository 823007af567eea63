// Whether an element shows inside its scrolling area; false where the page cannot tell.
import { useEffect, useState, type RefObject } from 'react';

export function useInView(target: RefObject<Element | null>, root: RefObject<Element | null>): boolean {
  const [inView, setInView] = useState(false);
  useEffect(() => {
    const element = target.current;
    if (!element || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver((entries) => setInView(entries[entries.length - 1].isIntersecting), {
      root: root.current,
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [target, root]);
  return inView;
}
