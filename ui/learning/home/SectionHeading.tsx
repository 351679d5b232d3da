import { Link } from 'react-router';

interface Props {
  title: string;
  text: string;
  linkTo: string;
  linkLabel: string;
}

/** A home section's heading with its line and the link to the whole list. */
export function SectionHeading({ title, text, linkTo, linkLabel }: Props) {
  return (
    <div className="section-heading">
      <div>
        <h2>{title}</h2>
        <p className="muted">{text}</p>
      </div>
      <Link to={linkTo}>{linkLabel}</Link>
    </div>
  );
}
