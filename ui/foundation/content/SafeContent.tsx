import type { ElementType, HTMLAttributes, ReactNode } from 'react';
import { MathText } from './MathText';
import { hasMarkup, sanitize } from './sanitizer';

type Props = Omit<HTMLAttributes<HTMLElement>, 'children' | 'dangerouslySetInnerHTML' | 'content'> & {
  content?: unknown;
  as?: ElementType;
  className?: string;
  children?: ReactNode;
};

/**
 * The only way service-authored text reaches the page: markup is sanitized and
 * shown without formulas; plain text has its formulas typeset.
 */
export function SafeContent({ content, as: Tag = 'div', className = '', children: _ignored, ...rest }: Props) {
  const text = content ? String(content) : '';
  const classes = className ? `safe-content ${className}` : 'safe-content';
  if (text === '') return <Tag {...rest} className={classes} />;
  if (hasMarkup(text)) return <Tag {...rest} className={classes} dangerouslySetInnerHTML={{ __html: sanitize(text) }} />;
  return (
    <Tag {...rest} className={classes}>
      <MathText text={text} />
    </Tag>
  );
}
