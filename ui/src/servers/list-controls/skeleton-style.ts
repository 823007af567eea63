export const SKELETON_STYLE_ID = 'skeleton-shimmer-style';

const SKELETON_CSS = `
@keyframes shimmer {
  0% { background-position: 200% 0; }
  100% { background-position: -200% 0; }
}
.skeleton-shimmer { position: relative; overflow: hidden; }
.skeleton-shimmer::after {
  content: "";
  position: absolute;
  inset: 0;
  background-image: linear-gradient(to right, transparent 0%, rgba(255, 255, 255, 0.15) 50%, transparent 100%);
  background-size: 200% 100%;
  animation: shimmer 1.5s infinite;
}
`;

/** Adds the shimmer's style element once per document; a second call finds it and leaves it. */
export function installSkeletonStyle(doc: Document | undefined = globalThis.document): void {
  if (!doc?.head || doc.getElementById(SKELETON_STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = SKELETON_STYLE_ID;
  style.textContent = SKELETON_CSS;
  doc.head.appendChild(style);
}
