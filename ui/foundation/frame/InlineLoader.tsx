/** A screen's own loading state inside the frame, announced to screen readers. */
export function InlineLoader({ text }: { text: string }) {
  return (
    <div className="inline-loader" role="status">
      <span className="spinner" aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}
